# Starts and stops a private X server (Xvfb) for scripts that show the window; sourced, not run.
#
#   source scripts/xvfb.sh
#   start_xvfb "$private_folder" [WxHxDEPTH]   # sets XVFB_DISPLAY (":N"), XVFB_NO_BUS, XVFB_PID
#   DISPLAY=$XVFB_DISPLAY DBUS_SESSION_BUS_ADDRESS=$XVFB_NO_BUS ...
#   stop_xvfb                      # also safe when none runs, so it fits an EXIT trap
#
#   start_window_manager "$private_folder"  # IceWM with its task bar at the top, on XVFB_DISPLAY
#   stop_window_manager            # also safe when none runs; stop_xvfb stops it too

XVFB_PID=
XVFB_DISPLAY=
# The server has no session bus. A bus address that leads nowhere keeps libdbus from trying to
# start one through the X display, which also leaks a buffer of libdbus's own.
XVFB_NO_BUS=
WM_PID=

start_xvfb() {
  local file=$1/xvfb-display screen=${2:-1280x1024x24}
  rm -f "$file"
  # Xvfb picks a free display number and writes it to the file once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do
    [ -s "$file" ] && break
    sleep 0.05
  done
  if [ ! -s "$file" ]; then
    echo "Xvfb did not start" >&2
    stop_xvfb
    return 1
  fi
  XVFB_DISPLAY=:$(head -n1 "$file")
  XVFB_NO_BUS=unix:path=$1/no-session-bus
}

stop_xvfb() {
  stop_window_manager
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

# A window manager with a panel, as a user's desktop has: windows get a frame, and the panel's
# strip is not part of the screen's available area. Returns once the window manager has said so
# (_NET_WORKAREA on the root window).
start_window_manager() {
  local config=$1/icewm
  mkdir -p "$config"
  # Its own preferences, so that no user's or system's theme changes the frame: the task bar at
  # the top, no clock that differs from one picture to the next, no tips, no greeting.
  cat >"$config/preferences" <<'PREFERENCES'
TaskBarAtTop=1
TaskBarShowClock=0
TaskBarShowCPUStatus=0
TaskBarShowNetStatus=0
TaskBarShowMEMStatus=0
ShowTaskBar=1
TaskBarShowWorkspaces=0
ShowProgramsMenu=0
TaskBarShowMailboxStatus=0
ShowWorkspaceStatus=0
PREFERENCES
  : >"$config/toolbar"
  DISPLAY=$XVFB_DISPLAY ICEWM_PRIVCFG=$config icewm >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do
    DISPLAY=$XVFB_DISPLAY xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' && return 0
    sleep 0.05
  done
  echo "the window manager did not start" >&2
  stop_window_manager
  return 1
}

stop_window_manager() {
  if [ -n "$WM_PID" ]; then
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
    WM_PID=
  fi
}
