#!/usr/bin/env bash
# Makes docs/register-window.png and docs/register-chart.png: the register window under Xvfb at 100 % on
# a register of 28 gauges made by thread-sheet register calls (seven threads, a GO and a NOT GO of
# each twice; some overdue, due, rejected or retired, one GO wearing towards its limit), with that
# gauge chosen: its history, then its wear chart. Then docs/register-1024x600.png: the whole screen
# of 1024×600 under a window manager with a panel, with the window opened there, fitted to it.
# Usage: scripts/register-screenshot.sh [OUT [CHART_OUT [SMALL_OUT]]]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
helper=$build/app/screenshot/thread-calc-register-screenshot
sheet=$(realpath "$build/cli/thread-sheet")
out=${1:-docs/register-window.png}
chart_out=${2:-docs/register-chart.png}
small_out=${3:-docs/register-1024x600.png}
if [ ! -x "$helper" ] || [ ! -x "$sheet" ]; then
  cmake --build "$build" --target thread-calc-register-screenshot thread-sheet
fi

runtime=$(mktemp -d)
chmod 0700 "$runtime"
source scripts/xvfb.sh
trap 'stop_xvfb; rm -rf "$runtime"' EXIT
register=$runtime/register.sqlite

# Each gauge's readings lie inside its own limits, which thread-sheet gives: the GO's pitch
# diameter m18 (tolerance m19), the NOT GO's m25 (m26).
SHEET=$sheet REGISTER=$register python3 - <<'PY'
import datetime, json, os, subprocess
sheet, register = os.environ["SHEET"], os.environ["REGISTER"]
def run(*args):
    subprocess.run([sheet, "register", "--register", register, *args], check=True,
                   stdout=subprocess.DEVNULL)
today = datetime.date.today()
def ago(days):
    return (today - datetime.timedelta(days=days)).isoformat()
n = 0
for d, p in [("3", "0.5"), ("6", "1"), ("8", "1.25"), ("10", "1.5"), ("12", "1.75"),
             ("16", "2"), ("24", "3")]:
    fields = json.loads(subprocess.run([sheet, "--diameter", d, "--pitch", p, "--format", "json"],
                                       check=True, capture_output=True, text=True).stdout)["fields"]
    for kind, top in [("GO", "m18"), ("NOT GO", "m25")]:
        upper = float(fields[top])
        for copy in range(2):
            n += 1
            gauge = "G-%03d" % n
            run("add", "--id", gauge, "--diameter", d, "--pitch", p, "--gauge", kind,
                "--wire", "auto", *(["--note", "备用"] if copy else []))
            if n % 7 == 6:
                continue  # never inspected: due now
            days = [800, 420, 340, 30][n % 4]
            e = upper - 0.004 if n % 9 else upper + 0.003  # every ninth over its limit
            if gauge == "G-007":  # wearing: four yearly records, 0.003 mm a year
                for year in range(4, 0, -1):
                    run("inspect", "--id", gauge, "--date", ago(365 * year - 20), "--pitch-diameter",
                        "%.4f" % (upper - 0.002 - 0.003 * (4 - year)), "--inspector", "欧阳明",
                        "--temperature", "20.3", "--instrument", "测长仪 Y-0123")
                continue
            run("inspect", "--id", gauge, "--date", ago(days), "--pitch-diameter", "%.4f" % e,
                "--inspector", "张三", "--temperature", "20.1")
            if n % 10 == 3:
                run("retire", "--id", gauge, "--reason", "螺纹损伤", "--date", ago(10))
PY

start_xvfb "$runtime" 1280x1024x24
for shot in "$out" "$chart_out"; do
  extra=()
  [ "$shot" = "$chart_out" ] && extra=(chart)
  DISPLAY=$XVFB_DISPLAY DBUS_SESSION_BUS_ADDRESS=$XVFB_NO_BUS XDG_RUNTIME_DIR=$runtime \
    XDG_CONFIG_HOME=$runtime/config QT_QPA_PLATFORM=xcb THREAD_CALC_REGISTER=$register \
    "$helper" "$shot" G-007 "${extra[@]}"
  echo "wrote $shot"
done
stop_xvfb

start_xvfb "$runtime" 1024x600x24
start_window_manager "$runtime"
rm -rf "$runtime/config"
DISPLAY=$XVFB_DISPLAY DBUS_SESSION_BUS_ADDRESS=$XVFB_NO_BUS XDG_RUNTIME_DIR=$runtime \
  XDG_CONFIG_HOME=$runtime/config QT_QPA_PLATFORM=xcb THREAD_CALC_REGISTER=$register \
  THREAD_CALC_SHOT_SCREEN=1 "$helper" "$small_out" G-007
echo "wrote $small_out"
