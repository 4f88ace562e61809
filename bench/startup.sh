#!/usr/bin/env bash
# Times the start-up of both programs and one sheet against another build of the same programs
# (an earlier release), in alternating hyperfine rounds pinned to one core, and prints the median
# of each with its ratio to the other build's. The other build is timed twice in the same rounds
# ("before" and "again"), so that the ratio of it to itself shows the noise of the run:
# - thread-sheet --version: the command line's start-up;
# - thread-sheet --diameter 10 --pitch 1.5 --wire 0.866: one sheet, as text;
# - thread-calc --version: the window program's start-up, loading and binding every library;
# - bench/window/thread-calc-first-paint (offscreen): the window's start to its first picture,
#   through bench/window/alternate.py, where both builds have it.
#
#   BASELINE_DIR=/tmp/old/build bench/startup.sh       this build (build/) against that one
#   BUILD_DIR=out ROUNDS=30 RUNS=20 CPU=9 BASELINE_DIR=… bench/startup.sh
# Needs hyperfine (Debian package hyperfine).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath "${BUILD_DIR:-build}")
[ -n "${BASELINE_DIR:-}" ] || { echo "BASELINE_DIR names the build folder to compare with" >&2; exit 2; }
baseline_dir=$(realpath "$BASELINE_DIR")
rounds=${ROUNDS:-30}
runs=${RUNS:-20}
cpu=${CPU:-0}
for dir in "$build_dir" "$baseline_dir"; do
  for program in cli/thread-sheet app/thread-calc; do
    [ -x "$dir/$program" ] || { echo "no $dir/$program; build it first" >&2; exit 2; }
  done
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=()
command -v taskset > /dev/null && pin=(taskset -c "$cpu")

# What each case runs after the program's path.
cases=("--version" "--diameter 10 --pitch 1.5 --wire 0.866" "--version")
programs=(cli/thread-sheet cli/thread-sheet app/thread-calc)
names=("thread-sheet --version" "one sheet" "thread-calc --version")
# The same output from both builds, or the comparison would time different work.
for i in "${!cases[@]}"; do
  read -ra arguments <<< "${cases[$i]}"
  new=$("$build_dir/${programs[$i]}" "${arguments[@]}")
  old=$("$baseline_dir/${programs[$i]}" "${arguments[@]}")
  [ "$new" = "$old" ] || [ "${cases[$i]}" = "--version" ] ||
    { echo "${names[$i]}: the builds write different output" >&2; exit 1; }
done

for round in $(seq "$rounds"); do
  for i in "${!cases[@]}"; do
    old="${pin[*]} $baseline_dir/${programs[$i]} ${cases[$i]}"
    new="${pin[*]} $build_dir/${programs[$i]} ${cases[$i]}"
    # Each takes each place in turn, round after round, so that a slow moment, or the warm caches
    # after a run of the same program, fall on all alike.
    case $((round % 3)) in
      0) order=(-n before "$old" -n now "$new" -n again "$old") ;;
      1) order=(-n now "$new" -n again "$old" -n before "$old") ;;
      *) order=(-n again "$old" -n before "$old" -n now "$new") ;;
    esac
    QT_QPA_PLATFORM=offscreen hyperfine -N --warmup 3 --runs "$runs" --style none \
      --export-json "$work/$i-$round.json" "${order[@]}" > "$work/hyperfine.log" 2>&1 ||
      { cat "$work/hyperfine.log" >&2; exit 1; }
  done
done

python3 - "$work" "${names[@]}" <<'PY'
import glob, json, statistics, sys
work, names = sys.argv[1], sys.argv[2:]
print(f"{'case':26} {'before':>9} {'now':>9} {'now/before':>11} {'again/before':>13}")
for i, name in enumerate(names):
    times = {"before": [], "now": [], "again": []}
    for path in glob.glob(f"{work}/{i}-*.json"):
        for result in json.load(open(path))["results"]:
            times[result["command"]] += result["times"]
    o, n, a = (statistics.median(times[key]) * 1000 for key in ("before", "now", "again"))
    print(f"{name:26} {o:7.2f} ms {n:7.2f} ms {n / o:11.3f} {a / o:13.3f}")
PY

first_paint=bench/window/thread-calc-first-paint
if [ -x "$build_dir/$first_paint" ] && [ -x "$baseline_dir/$first_paint" ]; then
  echo "the window's start to its first picture (offscreen, $((rounds * 4)) alternating rounds):"
  QT_QPA_PLATFORM=offscreen "${pin[@]}" python3 bench/window/alternate.py "$((rounds * 4))" 3 \
    "$work/paint.json" before="$baseline_dir/$first_paint" now="$build_dir/$first_paint" \
    before-again="$baseline_dir/$first_paint"
fi
