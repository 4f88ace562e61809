#!/usr/bin/env bash
# Runs a GUI test on a private X server (Xvfb) with Qt's xcb platform instead of the offscreen
# one: real windows, a real keyboard focus and X's own fonts and pixmaps.
# Usage: tests/app/under_xvfb.sh PROGRAM [ARGUMENTS...]   (XDG_RUNTIME_DIR must be set)
# XVFB_SCREEN sets the screen (WIDTHxHEIGHTxDEPTH, 1600x1200x24 unless set); XVFB_WINDOW_MANAGER=1
# runs a window manager with a panel on it (scripts/xvfb.sh).
set -euo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb "$XDG_RUNTIME_DIR" "${XVFB_SCREEN:-1600x1200x24}"
if [ "${XVFB_WINDOW_MANAGER:-}" = 1 ]; then
  start_window_manager "$XDG_RUNTIME_DIR"
fi
status=0
DISPLAY=$XVFB_DISPLAY QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=$XVFB_NO_BUS "$@" || status=$?
exit "$status"
