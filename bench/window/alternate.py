#!/usr/bin/env python3
"""Runs programs in alternation, round after round, and prints the median wall time, the median
time until the program writes its first line (the window benchmarks write one when their first
picture is finished) and the median peak resident memory of each, with its ratio to the first
program. A program that also writes a line "opened MS" (the inspection window's benchmark: Ctrl+I
to that window's first paint, measured inside the program) gets the median of MS as well.

Alternating rounds (the order turns round every round) spread a busy machine's slow moments
over all programs alike, which a series of runs of one program after the other does not.

Usage: alternate.py ROUNDS WARMUP OUT.json NAME=PROGRAM...
"""

import json
import os
import statistics
import subprocess
import sys
import time


def run_once(program):
    """Wall time and time to the first line of output in seconds, peak resident memory in KiB,
    and the milliseconds of an "opened" line (or None), of one run."""
    start = time.perf_counter()
    child = subprocess.Popen([program], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
    child.stdout.readline()
    first_line = time.perf_counter() - start
    opened = None
    for line in child.stdout.read().decode().splitlines():
        if line.startswith("opened "):
            opened = float(line.split()[1])
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{program} ended with status {child.returncode}")
    return elapsed, first_line, usage.ru_maxrss, opened


def main():
    rounds, warmup, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    programs = [argument.split("=", 1) for argument in sys.argv[4:]]
    for _ in range(warmup):
        for _, program in programs:
            run_once(program)
    times = {name: [] for name, _ in programs}
    first_lines = {name: [] for name, _ in programs}
    memory = {name: [] for name, _ in programs}
    opened = {name: [] for name, _ in programs}
    for round_number in range(rounds):
        order = programs if round_number % 2 == 0 else programs[::-1]
        for name, program in order:
            elapsed, first_line, kib, opened_ms = run_once(program)
            if opened_ms is not None:
                opened[name].append(opened_ms)
            times[name].append(elapsed)
            first_lines[name].append(first_line)
            memory[name].append(kib)

    results = {name: {"time_ms": statistics.median(times[name]) * 1000,
                      "first_paint_ms": statistics.median(first_lines[name]) * 1000,
                      "rss_kib": statistics.median(memory[name])} for name, _ in programs}
    for name, values in opened.items():
        if values:
            results[name]["opened_ms"] = statistics.median(values)
    with open(out, "w", encoding="utf-8") as f:
        json.dump(results, f)
    base = programs[0][0]
    for name, _ in programs:
        r = results[name]
        b = results[base]
        print(f"  {name:30} {r['time_ms']:6.1f} ms ({r['time_ms'] / b['time_ms']:.2f}x)"
              f"  first picture {r['first_paint_ms']:6.1f} ms"
              f" ({r['first_paint_ms'] / b['first_paint_ms']:.2f}x)"
              f"  {r['rss_kib'] / 1024:5.1f} MiB ({r['rss_kib'] / b['rss_kib']:.2f}x)"
              + (f"  Ctrl+I to first paint {r['opened_ms']:5.1f} ms" if "opened_ms" in r else ""))


if __name__ == "__main__":
    main()
