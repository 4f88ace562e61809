#!/usr/bin/env bash
# Times an inventory batch: thread-sheet --batch on generated files of 100,000 rows (the sizes,
# grades and positions of bench/batch.sh, the wires thread-sheet chooses) in one hyperfine run:
#   plain      the rows without measurements;
#   inventory  every row measures both gauges once, M or the pitch diameter: GO over the wires
#              and NOT GO as a pitch diameter, then the other way round, using all four columns
#              go_m, notgo_m, go_pitch and notgo_pitch;
#   readings   the same gauges with two readings each (M along the gauge and across) and an
#              uncertainty column of 0.001 mm, so every reading is judged by guarded acceptance.
# The measured values lie around the basic pitch diameter, so that every verdict occurs. It reports
# rows per second of each, by wall time and by CPU time (user and system), and the ratios. With BASELINE set to another build of thread-sheet (such
# as one of an earlier commit), that program runs the plain and inventory files in the same
# hyperfine run, so that its figures are measured alongside. The files are made in a temporary
# folder and removed afterwards.
#
#   bench/inspection.sh                 uses build/cli/thread-sheet
#   BUILD_DIR=out ROWS=200000 CPU=3 ROUNDS=9 RUNS=3 BASELINE=/tmp/old/thread-sheet bench/inspection.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
program=$(realpath "$build_dir/cli/thread-sheet")
rows=${ROWS:-100000}
rounds=${ROUNDS:-7}
runs=${RUNS:-3}
cpu=${CPU:-0}

if [ ! -x "$program" ]; then
  echo "no $program; build it first: cmake --build $build_dir --target thread-sheet" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plain=$work/sizes.csv
inventory=$work/inventory.csv
readings=$work/readings.csv
baseline=${BASELINE:-}
if [ -n "$baseline" ]; then
  baseline=$(realpath "$baseline")
fi

# The threads; thread-sheet itself chooses the wire of each pitch (--wire auto), and its output
# gives the chosen wire that the three-wire values below are made for.
threads=$work/threads.csv
awk '
BEGIN {
  n = split("1:0.25 1.2:0.25 1.6:0.35 1.6:0.2 2:0.4 2:0.25 2.5:0.45 3:0.5 3:0.35 4:0.7 4:0.5 " \
            "5:0.8 5:0.5 6:1 6:0.75 8:1.25 8:1 10:1.5 10:1.25 10:1 12:1.75 12:1.5 12:1.25 " \
            "16:2 16:1.5 20:2.5 20:2 20:1.5 24:3 24:2 30:3.5 30:2 36:4 36:3 42:4.5 42:3 " \
            "48:5 48:3 56:5.5 56:4 64:6 64:4", sizes, " ")
  print "diameter,pitch,grade,position"
  for (s = 1; s <= n; s++) {
    split(sizes[s], dp, ":"); d = dp[1]; p = dp[2] + 0
    for (grade = 4; grade <= 8; grade++) {
      if ((grade == 5 && p < 0.225) || (grade == 6 && p <= 0.275) ||
          (grade == 7 && p <= 0.475) || (grade == 8 && p <= 0.775)) continue
      print d "," p "," grade ",H"
      print d "," p "," grade ",G"
    }
  }
}' > "$threads"
"$program" --batch "$threads" --wire auto > "$work/threads-result.csv"

# The first five cells of a result row are the thread with its chosen wire.
awk -F, -v rows="$rows" -v plain="$plain" -v inventory="$inventory" -v readings="$readings" '
NR > 1 {
  combos++
  d = $1; p = $2; wire = $5
  thread[combos] = $1 "," $2 "," $3 "," $4 "," $5
  # Pitch diameters of a GO and a NOT GO plug near the basic D2 = d - 0.6495 P, and their M.
  e = d - 0.649519 * p
  goE[combos] = e; notE[combos] = e + 0.1 * p
  goM[combos] = e + 3 * wire - 0.866 * p; notM[combos] = notE[combos] + 3 * wire - 0.866 * p
}
END {
  print "diameter,pitch,grade,position,wire" > plain
  print "diameter,pitch,grade,position,wire,go_m,notgo_m,go_pitch,notgo_pitch" > inventory
  print "diameter,pitch,grade,position,wire,go_m,notgo_m,go_pitch,notgo_pitch,uncertainty" > readings
  for (i = 0; i < rows; i++) {
    c = i % combos + 1
    shift = ((i * 7) % 41 - 20) * 0.001
    # The second reading of a gauge, across: 1 to 3 micrometres off the first.
    across = (i % 3 + 1) * 0.001
    print thread[c] > plain
    if (i % 2 == 0) {
      printf "%s,%.4f,,,%.4f\n", thread[c], goM[c] + shift, notE[c] - shift > inventory
      printf "%s,%.4f;%.4f,,,%.4f;%.4f,0.001\n", thread[c], goM[c] + shift,
             goM[c] + shift + across, notE[c] - shift, notE[c] - shift - across > readings
    } else {
      printf "%s,,%.4f,%.4f,\n", thread[c], notM[c] - shift, goE[c] + shift > inventory
      printf "%s,,%.4f;%.4f,%.4f;%.4f,,0.001\n", thread[c], notM[c] - shift,
             notM[c] - shift - across, goE[c] + shift, goE[c] + shift + across > readings
    }
  }
}' "$work/threads-result.csv"

# Every row must run to its end and every gauge must be judged, or the timing would include
# messages.
"$program" --batch "$plain" > "$work/plain-result.csv"
"$program" --batch "$inventory" > "$work/inventory-result.csv"
"$program" --batch "$readings" > "$work/readings-result.csv"
echo "input: $rows rows; plain $(wc -c < "$plain") bytes, inventory $(wc -c < "$inventory") bytes," \
  "readings $(wc -c < "$readings") bytes"
# The verdicts stand before the six M limits and the rule.
for result in inventory readings; do
  echo "$result verdicts: $(tail -n +2 "$work/$result-result.csv" |
    awk -F, '{ print $(NF-9); print $(NF-7) }' | sort | uniq -c |
    awk '{ printf "%s %s  ", $2, $1 }')"
done

pin=()
if command -v taskset > /dev/null; then
  pin=(taskset -c "$cpu")
fi
commands=(-n plain "${pin[*]} $program --batch $plain"
          -n inventory "${pin[*]} $program --batch $inventory"
          -n readings "${pin[*]} $program --batch $readings")
if [ -n "$baseline" ]; then
  "$baseline" --batch "$inventory" > "$work/baseline-result.csv"
  commands+=(-n baseline-plain "${pin[*]} $baseline --batch $plain"
             -n baseline-inventory "${pin[*]} $baseline --batch $inventory")
fi
# The machines are shared: hyperfine runs one command after the other, so a burst of load would
# fall on one of them. The commands take turns instead, a few runs each per round, and each figure
# is the median over the rounds of hyperfine's median wall time and of its mean CPU time.
for round in $(seq "$rounds"); do
  hyperfine -N --warmup 1 --runs "$runs" --export-csv "$work/times-$round.csv" "${commands[@]}" \
    > /dev/null
done

awk -F, -v rows="$rows" '
FNR > 1 {
  name = $1
  if (!(name in count)) { order[++names] = name; count[name] = 0 }
  n = ++count[name]
  wall[name, n] = $4
  cpu[name, n] = $5 + $6
}
function median(values, name, n,    i, j, t, sorted) {
  for (i = 1; i <= n; i++) sorted[i] = values[name, i]
  for (i = 2; i <= n; i++)
    for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
      t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
    }
  return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}
END {
  for (k = 1; k <= names; k++) {
    name = order[k]
    w[name] = median(wall, name, count[name])
    c[name] = median(cpu, name, count[name])
    printf "%-18s median %.1f ms, %.0f rows/s; CPU %.1f ms, %.0f rows/s (%d rounds)\n", name,
           w[name] * 1000, rows / w[name], c[name] * 1000, rows / c[name], count[name]
  }
  ratio("inventory", "plain")
  ratio("readings", "inventory")
  if ("baseline-inventory" in w) {
    ratio("readings", "baseline-inventory")
    ratio("inventory", "baseline-inventory")
    ratio("plain", "baseline-plain")
  }
}
function ratio(a, b) {
  printf "%s / %s time: %.2f wall, %.2f CPU\n", a, b, w[a] / w[b], c[a] / c[b]
}' "$work"/times-*.csv
