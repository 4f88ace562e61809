#!/usr/bin/env bash
# Installs what is missing, builds the calculator and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target thread-calc thread-sheet

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is set (DISPLAY or WAYLAND_DISPLAY): the window cannot open here." >&2
  echo "The command-line companion works without one:" >&2
  echo "  $build/cli/thread-sheet --diameter 10 --pitch 1.5 --wire 0.866" >&2
  echo "and ./scripts/screenshot.sh shows the window under Xvfb." >&2
  exit 1
fi
exec "$build/app/thread-calc"
