#!/usr/bin/env bash
# Times thread-sheet --batch on a generated file of 100,000 rows (standard metric sizes, grades 4 to
# 8, positions H and G, and in each row the wire that thread-sheet chooses for the pitch with
# --wire auto) and reports rows per second. The wires are chosen once, before the timing, and
# written into the file, so that the timed runs calculate exactly the rows of the file, and a
# baseline from before --wire auto reads it too.
# The file is made in a temporary folder and removed afterwards.
#
#   bench/batch.sh                 uses build/cli/thread-sheet
#   BUILD_DIR=out ROWS=200000 CPU=3 RUNS=30 bench/batch.sh
#   BASELINE=old/thread-sheet bench/batch.sh   times that program too, in the same run, and gives
#                                              the ratio of the medians (this one / baseline)
#   INPUT=pipe bench/batch.sh      feeds the file through a pipe (cat FILE | thread-sheet --batch -)
# Every run also times bench/csv-reference on the same file: a bare C++ CSV reader and writer that
# writes as many cells per row, with no calculation (bench/csv_reference.cpp), and gives the ratio
# of the batch's median to its median (target: at most 1.4).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
program=$(realpath "$build_dir/cli/thread-sheet")
reference=$(realpath "$build_dir/bench/csv-reference")
rows=${ROWS:-100000}
runs=${RUNS:-20}
cpu=${CPU:-0}

if [ ! -x "$program" ]; then
  echo "no $program; build it first: cmake --build $build_dir --target thread-sheet" >&2
  exit 2
fi
if [ ! -x "$reference" ]; then
  echo "no $reference; build it first: cmake --build $build_dir --target csv-reference" >&2
  exit 2
fi
baseline=
if [ -n "${BASELINE:-}" ]; then
  baseline=$(realpath "$BASELINE")
  [ -x "$baseline" ] || { echo "no baseline program $baseline" >&2; exit 2; }
fi
input_mode=${INPUT:-file}
case "$input_mode" in file|pipe) ;; *) echo "INPUT is file or pipe" >&2; exit 2 ;; esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=$work/sizes.csv
input=$work/threads.csv

awk -v rows="$rows" '
BEGIN {
  # ISO 261 sizes with their coarse and some fine pitches.
  n = split("1:0.25 1.2:0.25 1.6:0.35 1.6:0.2 2:0.4 2:0.25 2.5:0.45 3:0.5 3:0.35 4:0.7 4:0.5 " \
            "5:0.8 5:0.5 6:1 6:0.75 8:1.25 8:1 10:1.5 10:1.25 10:1 12:1.75 12:1.5 12:1.25 " \
            "16:2 16:1.5 20:2.5 20:2 20:1.5 24:3 24:2 30:3.5 30:2 36:4 36:3 42:4.5 42:3 " \
            "48:5 48:3 56:5.5 56:4 64:6 64:4", sizes, " ")
  combos = 0
  for (s = 1; s <= n; s++) {
    split(sizes[s], dp, ":"); d = dp[1]; p = dp[2] + 0
    for (grade = 4; grade <= 8; grade++) {
      # Leave out the pitches a grade refuses, so that every row runs to its end.
      if ((grade == 5 && p < 0.225) || (grade == 6 && p <= 0.275) ||
          (grade == 7 && p <= 0.475) || (grade == 8 && p <= 0.775)) continue
      combo[++combos] = d "," p "," grade ",H"
      combo[++combos] = d "," p "," grade ",G"
    }
  }
  print "diameter,pitch,grade,position"
  for (i = 0; i < rows; i++) print combo[i % combos + 1]
}' > "$sizes"

# thread-sheet chooses the wires; its first five columns are the thread with the chosen wire.
"$program" --batch "$sizes" --wire auto | cut -d, -f1-5 > "$input"
# Every row must run to its end, or the timing would include messages.
"$program" --batch "$input" > "$work/result.csv"
echo "input: $rows rows, $(wc -c < "$input") bytes; output: $(wc -c < "$work/result.csv") bytes"

pin=()
if command -v taskset > /dev/null; then
  pin=(taskset -c "$cpu")
fi
# The command that times one program on the input.
command_for() {
  if [ "$input_mode" = pipe ]; then
    echo "cat $input | ${pin[*]} $1 --batch -"
  else
    echo "${pin[*]} $1 --batch $input"
  fi
}
reference_command() {
  if [ "$input_mode" = pipe ]; then
    echo "cat $input | ${pin[*]} $reference /dev/stdin"
  else
    echo "${pin[*]} $reference $input"
  fi
}
commands=("$(command_for "$program")" "$(reference_command)")
[ -n "$baseline" ] && commands+=("$(command_for "$baseline")")
shell_option=(-N)
[ "$input_mode" = pipe ] && shell_option=()
hyperfine "${shell_option[@]}" --warmup 3 --runs "$runs" --export-json "$work/times.json" \
  "${commands[@]}"

python3 - "$work/times.json" "$rows" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
rows = int(sys.argv[2])
names = ["this build: ", "csv-reference: ", "baseline: "]
for name, r in zip(names, results):
    print(f"{name}median {r['median'] * 1000:.1f} ms, {rows / r['median']:.0f} rows/s "
          f"(min {r['min'] * 1000:.1f} ms, max {r['max'] * 1000:.1f} ms)")
print(f"ratio of the medians, this build / csv-reference: {results[0]['median'] / results[1]['median']:.3f} (target: at most 1.4)")
if len(results) == 3:
    print(f"ratio of the medians, baseline / csv-reference: {results[2]['median'] / results[1]['median']:.3f}")
    print(f"ratio of the medians, this build / baseline: {results[0]['median'] / results[2]['median']:.3f}")
PY
