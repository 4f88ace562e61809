#!/usr/bin/env bash
# Runs bench_calculate with repetitions in random order on one core and reports the medians and
# the ratio of one calculation to the baseline of 100 conversions of doubles to text.
#
#   bench/calculate.sh             uses build/bench/bench_calculate
#   BUILD_DIR=out CPU=3 REPETITIONS=30 bench/calculate.sh
set -euo pipefail
cd "$(dirname "$0")/.."

program=${BUILD_DIR:-build}/bench/bench_calculate
repetitions=${REPETITIONS:-20}
cpu=${CPU:-0}

if [ ! -x "$program" ]; then
  echo "no $program; build it first: cmake --build ${BUILD_DIR:-build} --target bench_calculate" >&2
  exit 2
fi

pin=()
if command -v taskset > /dev/null; then
  pin=(taskset -c "$cpu")
fi
"${pin[@]}" "$program" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2> /dev/null |
  awk -F, '
    $1 ~ /_median"$/ {
      name = $1; gsub(/"|_median/, "", name)
      median[name] = $4
      printf "%-24s median %8.0f ns\n", name, $4
    }
    END {
      printf "BM_Calculate / BM_ToCharsBaseline = %.2f (target: at most 2)\n",
             median["BM_Calculate"] / median["BM_ToCharsBaseline"]
    }'
