#!/usr/bin/env python3
"""Runs programs in alternation, round after round, and prints the median wall time and peak
resident memory of each, with its ratio to the first program.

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
    """Wall time in seconds and peak resident memory in KiB of one run."""
    start = time.perf_counter()
    child = subprocess.Popen([program], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{program} ended with status {child.returncode}")
    return elapsed, usage.ru_maxrss


def main():
    rounds, warmup, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    programs = [argument.split("=", 1) for argument in sys.argv[4:]]
    for _ in range(warmup):
        for _, program in programs:
            run_once(program)
    times = {name: [] for name, _ in programs}
    memory = {name: [] for name, _ in programs}
    for round_number in range(rounds):
        order = programs if round_number % 2 == 0 else programs[::-1]
        for name, program in order:
            elapsed, kib = run_once(program)
            times[name].append(elapsed)
            memory[name].append(kib)

    results = {name: {"time_ms": statistics.median(times[name]) * 1000,
                      "rss_kib": statistics.median(memory[name])} for name, _ in programs}
    with open(out, "w", encoding="utf-8") as f:
        json.dump(results, f)
    base = programs[0][0]
    for name, _ in programs:
        r = results[name]
        print(f"  {name:28} {r['time_ms']:6.1f} ms ({r['time_ms'] / results[base]['time_ms']:.2f}x)"
              f"  {r['rss_kib'] / 1024:5.1f} MiB ({r['rss_kib'] / results[base]['rss_kib']:.2f}x)")


if __name__ == "__main__":
    main()
