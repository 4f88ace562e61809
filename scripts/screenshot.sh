#!/usr/bin/env bash
# Makes docs/window.png and docs/window-zoom.png: the window under Xvfb with the worked example
# calculated (diameter 10, pitch 1.5, grade 6, position H, wire 0.866; the wire helper at pitch
# 1.5), at 100 % and at 150 %, and docs/inspection.png: the inspection window opened after the
# first, with two readings for each gauge, and docs/record.png: the first page of that window's
# record, saved as PDF and turned into a picture by pdftoppm; the inspection window shows the
# certificate's fields and the standards of a register of the script's own. Then
# docs/inspection-1024x600.png: the whole screen of 1024×600 under a window manager with a panel,
# with the inspection window opened there, fitted to the screen (scripts/register-screenshot.sh
# makes the 台账 window's). Builds the helper first when the build directory lacks it.
# Usage: scripts/screenshot.sh [OUT [ZOOM [INSPECTION_OUT [RECORD_PDF]]]]   (ZOOM in per cent,
# default 100)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
helper=$build/app/screenshot/thread-calc-screenshot

if [ ! -x "$helper" ]; then
  cmake -S . -B "$build" -G Ninja
  cmake --build "$build" --target thread-calc-screenshot
fi

runtime=$(mktemp -d)
chmod 0700 "$runtime"
source scripts/xvfb.sh
trap 'stop_xvfb; rm -rf "$runtime"' EXIT

# A register of its own for the inspection window's standards: a wire set of the run's wire, past
# its due date, and an instrument, added by the register's program.
register_program=$build/cli/thread-sheet-register
if [ ! -x "$register_program" ]; then
  cmake --build "$build" --target thread-sheet-register
fi
export THREAD_CALC_REGISTER=$runtime/standards.sqlite
"$register_program" standard add --id W-0866-01 --kind wire --nominal 0.866 --diameter 0.8661 \
  --u 0.0005 --convention functional --certificate C-123 --calibrated 2025-12-01 --due 2026-11-30 >/dev/null
"$register_program" standard add --id LMM-01 --kind instrument --u 0.0006 --resolution 0.0001 \
  --certificate C-9 --calibrated 2026-06-01 --due 2099-11-30 >/dev/null

# shot OUT ZOOM [INSPECTION_OUT ...]: one picture on a screen large enough for the window at that
# zoom, and the inspection window's picture after it. SCREEN and WINDOW_MANAGER=1 set another
# screen, with a window manager.
shot() {
  local out=$1 zoom=$2 inspection=("${@:3}")
  mkdir -p "$(dirname "$out")"
  start_xvfb "$runtime" "${SCREEN:-1600x1200x24}"
  if [ "${WINDOW_MANAGER:-}" = 1 ]; then
    start_window_manager "$runtime"
  fi
  # Settings of its own, so that no remembered zoom of the user's changes the picture.
  rm -rf "$runtime/config"
  DISPLAY=$XVFB_DISPLAY DBUS_SESSION_BUS_ADDRESS=$XVFB_NO_BUS XDG_RUNTIME_DIR=$runtime \
    XDG_CONFIG_HOME=$runtime/config QT_QPA_PLATFORM=xcb \
    "$helper" "$out" "$zoom" "${inspection[@]}"
  stop_xvfb
  echo "wrote $out ${inspection[*]}"
}

if [ $# -gt 0 ]; then
  shot "$1" "${2:-100}" "${@:3}"
else
  shot docs/window.png 100 docs/inspection.png "$runtime/record.pdf"
  pdftoppm -png -r 60 -singlefile -f 1 -l 1 "$runtime/record.pdf" docs/record
  echo "wrote docs/record.png"
  shot docs/window-zoom.png 150
  SCREEN=1024x600x24 WINDOW_MANAGER=1 THREAD_CALC_SHOT_SCREEN=1 \
    shot "$runtime/window-small.png" 100 docs/inspection-1024x600.png
fi
