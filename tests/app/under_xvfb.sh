#!/usr/bin/env bash
# Runs a GUI test on a private X server (Xvfb) with Qt's xcb platform instead of the offscreen
# one: real windows, a real keyboard focus and X's own fonts and pixmaps.
# Usage: tests/app/under_xvfb.sh PROGRAM [ARGUMENTS...]   (XDG_RUNTIME_DIR must be set)
set -euo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb "$XDG_RUNTIME_DIR" 1600x1200x24
status=0
DISPLAY=$XVFB_DISPLAY QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=$XVFB_NO_BUS "$@" || status=$?
exit "$status"
