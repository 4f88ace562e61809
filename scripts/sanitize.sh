#!/usr/bin/env bash
# Builds the whole test suite a second time with clang and -fsanitize=address,undefined in
# $BUILD_DIR-asan (build-asan by default) and runs it. No sanitizer report is allowed: every
# report stops the process that made it, and every report is also written to the tree's
# sanitizer-reports/, so that even a report from a child process whose exit status a test does
# not look at fails this script.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}-asan
jobs=$(nproc)
sanitizers="-fsanitize=address,undefined,float-divide-by-zero -fno-sanitize-recover=all"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
  -DBUILD_TESTING=ON -DTHREAD_CALC_BENCH=OFF -DTHREAD_CALC_FUZZ=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"

rm -rf "$build/sanitizer-reports"
mkdir -p "$build/sanitizer-reports"
reports=$(realpath "$build/sanitizer-reports")
options="halt_on_error=1:abort_on_error=1:log_path=$reports/report"
export UBSAN_OPTIONS="$options:print_stacktrace=1"
# Leaks of libraries that are not the program's own (scripts/lsan-suppressions.txt says which).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"

status=0
echo "== core, command-line and hostile-input tests under AddressSanitizer (leaks checked)"
ASAN_OPTIONS="$options:detect_leaks=1" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --no-tests=error -LE gui || status=1

if [ -n "$(ctest --test-dir "$build" -N -L gui | sed -n 's/^Total Tests: *//p' | grep -v '^0$')" ]; then
  echo "== window tests under AddressSanitizer"
  ASAN_OPTIONS="$options:detect_leaks=1" \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" -L gui || status=1
fi

if compgen -G "$reports/*" >/dev/null; then
  echo "sanitizer reports:"
  for f in "$reports"/*; do
    echo "--- $f"
    head -n 60 "$f"
  done
  status=1
fi
exit "$status"
