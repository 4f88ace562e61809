#!/usr/bin/env bash
# Makes docs/window.png: the window under Xvfb with the worked example calculated
# (diameter 10, pitch 1.5, grade 6, position H, wire 0.866; the wire helper at pitch 1.5), and
# docs/inspection.png: the inspection window opened after it, with two readings for each gauge.
# Builds the helper first when the build directory lacks it.
# Usage: scripts/screenshot.sh [OUT [INSPECTION_OUT]]
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-docs/window.png}
inspection_out=${2:-docs/inspection.png}
build=${BUILD_DIR:-build}
helper=$build/app/screenshot/thread-calc-screenshot

if [ ! -x "$helper" ]; then
  cmake -S . -B "$build" -G Ninja
  cmake --build "$build" --target thread-calc-screenshot
fi
mkdir -p "$(dirname "$out")" "$(dirname "$inspection_out")"

runtime=$(mktemp -d)
chmod 0700 "$runtime"
# Xvfb picks a free display number and writes it to the file once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 200); do
  [ -s "$runtime/display" ] && break
  sleep 0.05
done
display=:$(head -n1 "$runtime/display")

DISPLAY=$display XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$helper" "$out" "$inspection_out"
echo "wrote $out and $inspection_out"
