# Starts and stops a private X server (Xvfb) for scripts that show the window; sourced, not run.
#
#   source scripts/xvfb.sh
#   start_xvfb "$private_folder" [WxHxDEPTH]   # sets XVFB_DISPLAY (":N"), XVFB_NO_BUS, XVFB_PID
#   DISPLAY=$XVFB_DISPLAY DBUS_SESSION_BUS_ADDRESS=$XVFB_NO_BUS ...
#   stop_xvfb                      # also safe when none runs, so it fits an EXIT trap

XVFB_PID=
XVFB_DISPLAY=
# The server has no session bus. A bus address that leads nowhere keeps libdbus from trying to
# start one through the X display, which also leaks a buffer of libdbus's own.
XVFB_NO_BUS=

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
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
