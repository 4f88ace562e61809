#!/usr/bin/env bash
# Makes docs/window.png: the window under Xvfb with the worked example calculated
# (diameter 10, pitch 1.5, grade 6, position H, wire 0.866; the wire helper at pitch 1.5).
# Builds the helper first when the build directory lacks it. Usage: scripts/screenshot.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-docs/window.png}
build=${BUILD_DIR:-build}
helper=$build/app/screenshot/thread-calc-screenshot

if [ ! -x "$helper" ]; then
  cmake -S . -B "$build" -G Ninja
  cmake --build "$build" --target thread-calc-screenshot
fi
mkdir -p "$(dirname "$out")"

source scripts/xvfb.sh
runtime=$(mktemp -d)
chmod 0700 "$runtime"
trap 'stop_xvfb; rm -rf "$runtime"' EXIT
start_xvfb "$runtime"

DISPLAY=$XVFB_DISPLAY XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$helper" "$out"
echo "wrote $out"
