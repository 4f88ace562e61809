#!/usr/bin/env bash
# Times the whole ISO 261 series for all five grades and both positions: one whole run is ten
# invocations of thread-sheet --series all --format csv (grades 4 to 8, positions H and G), each
# written to /dev/null, 352 threads each. Reports the median of a whole run and threads per
# second, and, measured in the same run, the rows per second of bench/batch.sh as the baseline.
#
#   bench/series.sh                uses build/cli/thread-sheet
#   BUILD_DIR=out CPU=3 RUNS=20 bench/series.sh
#   BATCH=0 bench/series.sh        leaves out the batch baseline
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
program=$(realpath "$build_dir/cli/thread-sheet")
runs=${RUNS:-10}
cpu=${CPU:-0}
grades=(4 5 6 7 8)
positions=(H G)

if [ ! -x "$program" ]; then
  echo "no $program; build it first: cmake --build $build_dir --target thread-sheet" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every invocation must give the whole table. Some grades stop for the finest pitches ("螺纹无参数",
# exit status 1); those rows are part of the series and are timed with the rest.
threads=0
for grade in "${grades[@]}"; do
  for position in "${positions[@]}"; do
    status=0
    "$program" --series all --grade "$grade" --position "$position" --format csv \
      > "$work/series.csv" || status=$?
    if [ "$status" -gt 1 ]; then
      echo "grade $grade, position $position: exit status $status" >&2
      exit 1
    fi
    rows=$(($(wc -l < "$work/series.csv") - 1))
    stopped=$(grep -c '螺纹无参数$' "$work/series.csv" || true)
    echo "grade $grade $position: $rows threads, $stopped stopped"
    threads=$((threads + rows))
  done
done

pin=()
if command -v taskset > /dev/null; then
  pin=(taskset -c "$cpu") # hyperfine and every program it starts stay on this core
fi
# The shell runs the ten invocations; hyperfine subtracts the time the shell itself takes to start.
whole="for grade in ${grades[*]}; do for position in ${positions[*]}; do \
$program --series all --grade \$grade --position \$position --format csv > /dev/null; \
done; done; true"
"${pin[@]}" hyperfine --shell bash --warmup 2 --runs "$runs" --export-csv "$work/times.csv" \
  --command-name "whole series: ${#grades[@]} grades x ${#positions[@]} positions" "$whole"

awk -F, -v threads="$threads" 'NR == 2 {
  printf "series: median %.1f ms per whole run of %d threads, %.0f threads/s (min %.1f ms, max %.1f ms)\n",
         $4 * 1000, threads, threads / $4, $7 * 1000, $8 * 1000
}' "$work/times.csv" | tee "$work/series.txt"

if [ "${BATCH:-1}" = 0 ]; then
  exit 0
fi
echo
echo "baseline: bench/batch.sh"
BUILD_DIR="$build_dir" CPU="$cpu" bench/batch.sh | tee "$work/batch.txt"
awk '
  FILENAME ~ /series/ { for (i = 1; i <= NF; i++) if ($i == "threads/s") series = $(i - 1) }
  FILENAME ~ /batch/ && /rows\/s/ { for (i = 1; i <= NF; i++) if ($i == "rows/s") batch = $(i - 1) }
  END {
    printf "series threads/s / batch rows/s = %.2f (%.1f us per series thread, %.1f us per batch row)\n",
           series / batch, 1e6 / series, 1e6 / batch
  }' "$work/series.txt" "$work/batch.txt"
