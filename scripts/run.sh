#!/usr/bin/env bash
# Installs what is missing, builds the calculator and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DTHREAD_CALC_BENCH=OFF
cmake --build build -j "$(nproc)" --target thread-sheet
./build/cli/thread-sheet --diameter 10 --pitch 1.5 --wire 0.866
