#!/usr/bin/env bash
# Measures the window on Qt's offscreen platform, side by side with a minimal Qt 6 window built
# in the same tree:
#   1. process start -> first paint -> quit, with hyperfine (median of 50 runs each);
#   2. peak resident memory of the same runs, with /usr/bin/time -v (median of 20 runs each);
#   3. one click of "后计算" until every field shows its text (Google Benchmark, median of 10).
# Usage: bench/window/run.sh [BUILD_DIR]   (default: build; built first when needed)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
cmake --build "$build" --target thread-calc-first-paint minimal-window-first-paint \
  minimal-chinese-window-first-paint calculate-click-bench >/dev/null

ours=$build/bench/window/thread-calc-first-paint
minimal=$build/bench/window/minimal-window-first-paint
chinese=$build/bench/window/minimal-chinese-window-first-paint
click=$build/bench/window/calculate-click-bench

runtime=$(mktemp -d)
results=$(mktemp -d)
trap 'rm -rf "$runtime" "$results"' EXIT
chmod 0700 "$runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime

echo "== start -> first paint -> quit (hyperfine -N, 50 runs, offscreen)"
hyperfine -N --warmup 5 --runs 50 --export-json "$results/start.json" \
  -n thread-calc "$ours" -n minimal-window "$minimal" -n minimal-chinese-window "$chinese"

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

peak_kib() {
  for _ in $(seq 20); do
    /usr/bin/time -v "$1" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {print $2+0}'
  done | median
}

ours_kib=$(peak_kib "$ours")
minimal_kib=$(peak_kib "$minimal")
chinese_kib=$(peak_kib "$chinese")

echo
echo "== one click of 后计算 (Google Benchmark, 10 repetitions)"
"$click" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_out="$results/click.json" --benchmark_out_format=json

python3 - "$results/start.json" "$results/click.json" "$ours_kib" "$minimal_kib" "$chinese_kib" <<'PY'
import json, sys
start = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
ours, minimal = start["thread-calc"]["median"] * 1000, start["minimal-window"]["median"] * 1000
chinese = start["minimal-chinese-window"]["median"] * 1000
ours_kib, minimal_kib, chinese_kib = float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
click = {b["name"]: b for b in json.load(open(sys.argv[2]))["benchmarks"]}
print()
print("| measure | thread-calc | minimal window | ratio | minimal window + one Chinese caption | ratio |")
print("|---|---|---|---|---|---|")
print(f"| start, first paint, quit (median) | {ours:.1f} ms | {minimal:.1f} ms | {ours / minimal:.2f}x"
      f" | {chinese:.1f} ms | {ours / chinese:.2f}x |")
print(f"| peak RSS (median) | {ours_kib / 1024:.1f} MiB | {minimal_kib / 1024:.1f} MiB | {ours_kib / minimal_kib:.2f}x"
      f" | {chinese_kib / 1024:.1f} MiB | {ours_kib / chinese_kib:.2f}x |")
for name, label in (("calculateClick_median", "one click of 后计算, fields written"),
                    ("calculateClickAndPaint_median", "one click of 后计算, changed fields painted"),
                    ("calculateClickAndRepaintAll_median", "one click of 后计算, whole window repainted")):
    b = click[name]
    print(f"| {label} (median) | {b['real_time']:.0f} {b['time_unit']} | | | | |")
PY
