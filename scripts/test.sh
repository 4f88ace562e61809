#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Exits non-zero on any failure.
#
# ./scripts/test.sh --quick [CTEST ARGUMENTS...] is the edit-test loop: the build and ctest only,
# without the format check, the comma-locale run, the Release build, the sanitizers, fuzzing and
# the package. Arguments after --quick go to ctest, e.g. --quick -R golden or --quick -L core.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
if [ "${1:-}" = "--quick" ]; then
  quick=1
  shift
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--quick [CTEST ARGUMENTS...]]" >&2
  exit 2
fi

# Quick when every package is present: it only checks.
./scripts/install-deps.sh

jobs=${JOBS:-$(nproc)}
build=${BUILD_DIR:-build}

if [ "$quick" = 1 ]; then
  echo "== build"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build "$build" -j "$jobs"
  echo "== tests"
  exec ctest --test-dir "$build" --output-on-failure -j "$jobs" --no-tests=error "$@"
fi

echo "== format check"
# The files git tracks; without git or outside a checkout, every C++ file but the build trees.
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h'
else
  find . \( -path './build*' -o -path './.git' \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run --Werror

echo "== build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$build" -j "$jobs"

echo "== tests"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --no-tests=error

echo "== core and command-line tests under a comma-decimal locale"
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 ctest --test-dir "$build" --output-on-failure -j "$jobs" \
  -L 'core|cli' --no-tests=error

echo "== the Release build, warnings as errors: compiled only, its tests are the ones above"
cmake -S . -B "$build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$build-release" -j "$jobs"

echo "== sanitizer build: every test under AddressSanitizer and UndefinedBehaviorSanitizer"
./scripts/sanitize.sh

echo "== fuzzing: each target for 60 s on top of the seed corpus"
FUZZ_SECONDS=${FUZZ_SECONDS:-60} ./scripts/fuzz.sh

echo "== the Debian package: built, unpacked and checked, lintian without errors"
./scripts/check-package.sh
