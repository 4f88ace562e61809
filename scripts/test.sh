#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
build=${BUILD_DIR:-build}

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
