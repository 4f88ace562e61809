#!/usr/bin/env bash
# Makes docs/window.png and docs/window-zoom.png: the window under Xvfb with the worked example
# calculated (diameter 10, pitch 1.5, grade 6, position H, wire 0.866; the wire helper at pitch
# 1.5), at 100 % and at 150 %, and docs/inspection.png: the inspection window opened after the
# first, with two readings for each gauge, and docs/record.png: the first page of that window's
# record, saved as PDF and turned into a picture by pdftoppm, and docs/register.png: the 台账
# window on a small register made with thread-sheet register. Then docs/inspection-1024x600.png and
# docs/register-1024x600.png: the whole screen of 1024×600 under a window manager with a panel,
# with each window opened there, fitted to the screen. Builds the helper first when the build
# directory lacks it.
# Usage: scripts/screenshot.sh [OUT [ZOOM [INSPECTION_OUT [RECORD_PDF [REGISTER_OUT]]]]]   (ZOOM in
# per cent, default 100)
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
    XDG_CONFIG_HOME=$runtime/config QT_QPA_PLATFORM=xcb THREAD_CALC_REGISTER=$runtime/gauges.db \
    "$helper" "$out" "$zoom" "${inspection[@]}"
  stop_xvfb
  echo "wrote $out ${inspection[*]}"
}

# A register of a few gauges with their inspections, for the 台账 window's pictures.
make_register() {
  local reg=(env THREAD_CALC_REGISTER="$runtime/gauges.db" "$build/cli/thread-sheet" register)
  rm -f "$runtime/gauges.db"
  "${reg[@]}" add --id G-001 --diameter 10 --pitch 1.5 --gauge GO --wire 0.866 >/dev/null
  "${reg[@]}" add --id G-002 --diameter 10 --pitch 1.5 --gauge "NOT GO" --wire 0.866 >/dev/null
  "${reg[@]}" add --id G-003 --diameter 6 --pitch 1 --gauge GO --wire 0.572 --interval 6 >/dev/null
  "${reg[@]}" add --id G-004 --diameter 24 --pitch 3 --gauge GO --wire 1.732 >/dev/null
  local day m
  for day_m in 2024-01-15:10.3440 2025-01-10:10.3432 2026-01-12:10.3421; do
    day=${day_m%%:*} m=${day_m#*:}
    "${reg[@]}" inspect --id G-001 --m "$m" --date "$day" --inspector 李明 \
      --instrument "数显测长仪 JD-25-C 编号 Y-0123" --temperature 20.0 >/dev/null
  done
  "${reg[@]}" inspect --id G-002 --m "10.5100" --date 2026-02-03 --inspector 李明 >/dev/null
  "${reg[@]}" inspect --id G-003 --m "6.4570" --date 2025-05-20 --inspector 王芳 >/dev/null
}

if [ $# -gt 0 ]; then
  [ $# -lt 5 ] || make_register
  shot "$1" "${2:-100}" "${@:3}"
else
  make_register
  shot docs/window.png 100 docs/inspection.png "$runtime/record.pdf" docs/register.png
  pdftoppm -png -r 60 -singlefile -f 1 -l 1 "$runtime/record.pdf" docs/record
  echo "wrote docs/record.png"
  shot docs/window-zoom.png 150
  SCREEN=1024x600x24 WINDOW_MANAGER=1 THREAD_CALC_SHOT_SCREEN=1 \
    shot "$runtime/window-small.png" 100 docs/inspection-1024x600.png "$runtime/record-small.pdf" \
    docs/register-1024x600.png
fi
