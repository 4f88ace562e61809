#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)

echo "== format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build -j "$jobs"

echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs" --no-tests=error

echo "== core and command-line tests under a comma-decimal locale"
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 ctest --test-dir build --output-on-failure -j "$jobs" \
  -L 'core|cli' --no-tests=error

echo "== sanitizer build: every test under AddressSanitizer and UndefinedBehaviorSanitizer"
./scripts/sanitize.sh

echo "== fuzzing: each target for 60 s on top of the seed corpus"
FUZZ_SECONDS=${FUZZ_SECONDS:-60} ./scripts/fuzz.sh
