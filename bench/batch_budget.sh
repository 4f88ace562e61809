#!/usr/bin/env bash
# Times thread-sheet --batch with the uncertainty evaluation on a generated file of 100,000 rows:
# standard metric threads (as bench/batch.sh makes them, each with the wire thread-sheet chooses)
# with three M readings of each gauge, judged under guarded acceptance with a whole budget and
# wires certified at zero force, so that every row evaluates nine budget lines, Student's t and the
# Hertz contact of both gauges. Reports rows per second; the target is at least 100,000 on one core.
#
#   bench/batch_budget.sh             uses build/cli/thread-sheet
#   BUILD_DIR=out ROWS=200000 CPU=3 RUNS=30 bench/batch_budget.sh
#   BASELINE=old/thread-sheet bench/batch_budget.sh   times that program with the budget too, in
#                                    the same run, checks that it writes the same bytes, and gives
#                                    the ratio of the medians (this one / baseline)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
program=$(realpath "$build_dir/cli/thread-sheet")
rows=${ROWS:-100000}
runs=${RUNS:-20}
cpu=${CPU:-0}
[ -x "$program" ] || { echo "no $program; build it first" >&2; exit 2; }
baseline=
if [ -n "${BASELINE:-}" ]; then
  baseline=$(realpath "$BASELINE")
  [ -x "$baseline" ] || { echo "no baseline program $baseline" >&2; exit 2; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=$work/sizes.csv
input=$work/readings.csv

awk -v rows="$rows" '
BEGIN {
  n = split("4:0.7 5:0.8 6:1 8:1.25 8:1 10:1.5 10:1.25 12:1.75 12:1.5 16:2 16:1.5 20:2.5 " \
            "20:1.5 24:3 24:2 30:3.5 36:4 42:4.5 48:5 56:5.5 64:6", sizes, " ")
  print "diameter,pitch,grade,position"
  for (i = 0; i < rows; i++) {
    split(sizes[i % n + 1], dp, ":")
    print dp[1] "," dp[2] ",6," (i % 2 ? "G" : "H")
  }
}' > "$sizes"

# The chosen wire, and three readings of each gauge about its largest M (m20, m27) over it.
"$program" --batch "$sizes" --wire auto | awk -F, '
NR == 1 {
  for (i = 1; i <= NF; i++) { if ($i == "m20") go = i; if ($i == "m27") notgo = i }
  print "diameter,pitch,grade,position,wire,go_m,notgo_m"
  next
}
{
  g = $go - 0.0004; ng = $notgo - 0.0004
  printf "%s,%s,%s,%s,%s,%.4f;%.4f;%.4f,%.4f;%.4f;%.4f\n", $1, $2, $3, $4, $5,
         g, g + 0.0003, g - 0.0002, ng, ng + 0.0002, ng - 0.0003
}' > "$input"

options=(--decision guarded --instrument-u 0.0006 --resolution 0.0001 --wire-u 0.0005
         --pitch-u 0.002 --half-angle-u 5 --temperature 20.5 --temperature-u 0.3
         --wire-convention zero-force --force 2.5)
# Every row must be judged, or the timing would include refusals.
"$program" --batch "$input" "${options[@]}" > "$work/result.csv"
if grep -q '请输入实测值\|第 ' "$work/result.csv"; then
  echo "some rows were refused" >&2
  exit 1
fi
echo "input: $rows rows, $(wc -c < "$input") bytes; output: $(wc -c < "$work/result.csv") bytes"
if [ -n "$baseline" ]; then
  "$baseline" --batch "$input" "${options[@]}" > "$work/baseline.csv"
  if ! cmp -s "$work/result.csv" "$work/baseline.csv"; then
    echo "the baseline writes other bytes than $program" >&2
    exit 1
  fi
  echo "the baseline writes the same bytes"
fi

pin=()
command -v taskset > /dev/null && pin=(taskset -c "$cpu")
# The same readings judged without a setup, for the cost of the evaluation alone.
commands=("${pin[*]} $program --batch $input ${options[*]}" "${pin[*]} $program --batch $input")
[ -n "$baseline" ] && commands+=("${pin[*]} $baseline --batch $input ${options[*]}")
hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/times.json" "${commands[@]}"

python3 - "$work/times.json" "$rows" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
rows = int(sys.argv[2])
names = ["with the budget: ", "without a setup: ", "the baseline with the budget: "]
for name, r in zip(names, results):
    print(f"{name}median {r['median'] * 1000:.1f} ms, {rows / r['median']:.0f} rows/s "
          f"(min {r['min'] * 1000:.1f} ms, max {r['max'] * 1000:.1f} ms); "
          f"by CPU time {rows / (r['user'] + r['system']):.0f} rows/s")
print(f"with the budget / without a setup: {results[0]['median'] / results[1]['median']:.3f}")
if len(results) > 2:
    print(f"with the budget / the baseline: {results[0]['median'] / results[2]['median']:.3f}")
PY
