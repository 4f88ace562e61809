#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# $BUILD_DIR-fuzz (build-fuzz by default), replays the seed corpus in full, then fuzzes each
# target for FUZZ_SECONDS (default 60) on a copy of the seed corpus, the targets side by side.
# Exits non-zero on any finding (crash, broken property, sanitizer report, leak, timeout or running
# out of memory); the input that caused it is left in the tree's findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
max_len=${FUZZ_MAX_LEN:-8192}
build=${BUILD_DIR:-build}-fuzz
targets=(number_text calculate batch readings zone register_import)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTHREAD_CALC_FUZZ=ON -DBUILD_TESTING=OFF -DTHREAD_CALC_WINDOW=OFF -DTHREAD_CALC_BENCH=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1

rm -rf "$build/corpus" "$build/findings" "$build/logs"
mkdir -p "$build/findings" "$build/logs"
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  cp fuzz/corpus/"$t"/* "$build/corpus/$t/"
done

# Seeds of 100,000 characters, made here rather than kept in the repository.
long() { head -c "$2" /dev/zero | tr '\0' "$1"; }
{ printf '0.'; long 0 99997; printf '1'; } >"$build/corpus/number_text/long-small-number"
long 9 100000 >"$build/corpus/number_text/long-digits-overflow"
long x 100000 >"$build/corpus/number_text/long-letters"
{ printf '10.'; long 0 99997; printf '\n1.5\n6\n0.866\nH\n'; } >"$build/corpus/calculate/long-diameter"
{ printf '10\n1.5'; long 0 99997; printf '\n6\n0.'; long 0 99995; printf '866\nG\n'; } \
  >"$build/corpus/calculate/long-pitch-and-wire"
{ printf '10\n1.5\n6\n0.866\nH\n'; long 0 99999; printf '1\n\n\n'; long 5 100000; printf '\n'; } \
  >"$build/corpus/calculate/long-earlier-texts"
{ long a 100000; printf '\n1.5\n6\n0.866\nH\n'; } >"$build/corpus/calculate/long-text-diameter"
{ printf 'diameter,pitch,note\n10,1.5,'; long x 10000; printf '\n12,1.75,\n'; } >"$build/corpus/batch/long-ignored-cell"
{ printf 'diameter,pitch\n"10,1.5\n'; long 1 10000; printf '\n12,1.75\n'; } >"$build/corpus/batch/long-unclosed-quote"
{ for i in $(seq 1500); do printf 'x%d,' "$i"; done; printf 'diameter,pitch\n10,1.5\n'; } \
  >"$build/corpus/batch/header-1500-columns"

status=0
echo "== replaying the seed corpus in full"
for t in "${targets[@]}"; do
  if ! "$build/fuzz/fuzz_$t" -artifact_prefix="$build/findings/$t-" "$build/corpus/$t"/* \
    >"$build/logs/$t-seeds.log" 2>&1; then
    echo "fuzz_$t: a seed input fails"; tail -n 30 "$build/logs/$t-seeds.log"; status=1
  fi
done
((status == 0)) || exit "$status"

echo "== fuzzing each target for $seconds s"
pids=()
for t in "${targets[@]}"; do
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -dict="fuzz/$t.dict" \
    -artifact_prefix="$build/findings/$t-" \
    "$build/corpus/$t" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if ! wait "${pids[$i]}"; then
    echo "fuzz_$t: FINDING"; grep -A3 -E 'PROPERTY VIOLATED|ERROR:|SUMMARY:' "$build/logs/$t.log" | head -n 40
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/logs/$t.log")
  echo "fuzz_$t: ${runs:-?} executions in $seconds s, ${speed:-?} execs/s" | tee -a "$build/logs/stats.txt"
done
if compgen -G "$build/findings/*" >/dev/null; then
  echo "findings:"; ls -l "$build/findings"; status=1
fi
exit "$status"
