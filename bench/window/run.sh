#!/usr/bin/env bash
# Measures the window side by side with a minimal Qt 6 window built in the same tree:
#   1. process start -> first paint -> quit, process start -> first picture finished (the line
#      the programs write then), and the peak resident memory of the same runs:
#      medians of ROUNDS alternating rounds (default 50, after 5 warm-up rounds), on Qt's
#      offscreen platform and on an X server (Xvfb) with the xcb platform. Beside the window
#      itself: the window that also loads the system's fonts (which it does right after its
#      first paint) before it ends, the minimal window with one Chinese caption in the window's
#      font, and the window's controls without any text;
#   2. one click of "后计算" until every field shows its text (Google Benchmark, median of 10);
#   3. Ctrl+I to the inspection window's first paint, after a start and a calculation, against
#      thread-calc's start to its first picture in the same rounds (target: at most 0.5x).
# Usage: bench/window/run.sh [BUILD_DIR]   (default: $BUILD_DIR, else build; built first when
# needed)
# EXTRA="NAME=PROGRAM ..." adds programs to the rounds, e.g. a build of an earlier version.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-${BUILD_DIR:-build}}
rounds=${ROUNDS:-50}
cmake --build "$build" --target thread-calc-first-paint thread-calc-system-fonts-first-paint \
  minimal-window-first-paint minimal-chinese-window-first-paint controls-only-window-first-paint \
  calculate-click-bench inspection-open-first-paint inspection-keystroke-bench >/dev/null

programs=(
  "minimal-window=$build/bench/window/minimal-window-first-paint"
  "thread-calc=$build/bench/window/thread-calc-first-paint"
  "thread-calc-then-system-fonts=$build/bench/window/thread-calc-system-fonts-first-paint"
  "minimal-chinese-window=$build/bench/window/minimal-chinese-window-first-paint"
  "controls-only-window=$build/bench/window/controls-only-window-first-paint"
  "inspection-open=$build/bench/window/inspection-open-first-paint"
)
read -r -a extra <<<"${EXTRA:-}"
programs+=("${extra[@]}")
click=$build/bench/window/calculate-click-bench
keystroke=$build/bench/window/inspection-keystroke-bench

source scripts/xvfb.sh
runtime=$(mktemp -d)
results=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$runtime" "$results"' EXIT
chmod 0700 "$runtime"
export XDG_RUNTIME_DIR=$runtime

echo "== start -> first paint -> quit, offscreen ($rounds alternating rounds; ratios to the minimal window)"
QT_QPA_PLATFORM=offscreen python3 bench/window/alternate.py "$rounds" 5 "$results/offscreen.json" \
  "${programs[@]}"

start_xvfb "$runtime"
echo
echo "== start -> first paint -> quit, Xvfb ($rounds alternating rounds; ratios to the minimal window)"
DISPLAY=$XVFB_DISPLAY QT_QPA_PLATFORM=xcb \
  python3 bench/window/alternate.py "$rounds" 5 "$results/xvfb.json" "${programs[@]}"
stop_xvfb

echo
echo "== one click of 后计算 (Google Benchmark, 10 repetitions)"
QT_QPA_PLATFORM=offscreen "$click" --benchmark_repetitions=10 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$results/click.json" --benchmark_out_format=json >/dev/null

echo "== one keystroke in the inspection window's readings (Google Benchmark, 10 repetitions)"
QT_QPA_PLATFORM=offscreen "$keystroke" --benchmark_repetitions=10 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$results/keystroke.json" --benchmark_out_format=json >/dev/null

python3 - "$results/offscreen.json" "$results/xvfb.json" "$results/click.json" \
  "$results/keystroke.json" <<'PY'
import json, sys
modes = {"offscreen": json.load(open(sys.argv[1])), "Xvfb": json.load(open(sys.argv[2]))}
click = {b["name"]: b for b in json.load(open(sys.argv[3]))["benchmarks"]}
click.update({b["name"]: b for b in json.load(open(sys.argv[4]))["benchmarks"]})
columns = ("thread-calc", "thread-calc-then-system-fonts", "minimal-chinese-window",
           "controls-only-window")
print()
print("Ratios are to the minimal window in the same rounds.")
print()
print("| mode | measure | minimal window | " + " | ".join(columns) + " |")
print("|---|---|---|" + "---|" * len(columns))
for mode, r in modes.items():
    minimal = r["minimal-window"]
    cells = [f"{r[c]['time_ms']:.1f} ms ({r[c]['time_ms'] / minimal['time_ms']:.2f}x)"
             for c in columns]
    print(f"| {mode} | start, first paint, quit (median) | {minimal['time_ms']:.1f} ms | "
          + " | ".join(cells) + " |")
    cells = [f"{r[c]['first_paint_ms']:.1f} ms"
             f" ({r[c]['first_paint_ms'] / minimal['first_paint_ms']:.2f}x)" for c in columns]
    print(f"| {mode} | start to the first picture (median) | {minimal['first_paint_ms']:.1f} ms | "
          + " | ".join(cells) + " |")
    cells = [f"{r[c]['rss_kib'] / 1024:.1f} MiB ({r[c]['rss_kib'] / minimal['rss_kib']:.2f}x)"
             for c in columns]
    print(f"| {mode} | peak RSS (median) | {minimal['rss_kib'] / 1024:.1f} MiB | "
          + " | ".join(cells) + " |")
for mode, r in modes.items():
    opened = r["inspection-open"]["opened_ms"]
    start = r["thread-calc"]["first_paint_ms"]
    print(f"| {mode} | Ctrl+I to the inspection window's first paint (median) | | "
          f"{opened:.1f} ms ({opened / start:.2f}x thread-calc's start to first picture) |")
for name, label in (("calculateClick_median", "one click of 后计算, fields written"),
                    ("calculateClickAndPaint_median", "one click of 后计算, changed fields painted"),
                    ("calculateClickAndRepaintAll_median", "one click of 后计算, whole window repainted"),
                    ("inspectionKeystroke_median", "one keystroke in the readings, judged and shown"),
                    ("inspectionKeystrokeAndPaint_median", "one keystroke in the readings, also painted")):
    b = click[name]
    print(f"| offscreen | {label} (median) | {b['real_time']:.0f} {b['time_unit']} |")
PY
