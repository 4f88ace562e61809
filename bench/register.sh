#!/usr/bin/env bash
# Times the gauge register on a register of 10,000 gauges with 200,000 inspections (20 a gauge,
# a year apart, wearing slowly), on SQLite and on a private PostgreSQL server started for the run:
#   - thread-sheet register due, and list;
#   - the peak resident memory of list (/usr/bin/time);
#   - the register window's list: one refresh that has the register's program read the first page
#     with its counts and threads, and its repaint, sorted by number and by next due date, with
#     the window's peak resident memory (bench/window/register-list-bench, offscreen), beside the
#     reading of the same page alone in the same program;
#   - the import of a 10,000-gauge CSV into an empty register.
# It prints hyperfine's medians and the ratio of PostgreSQL to SQLite. Everything is made in a
# temporary folder (the server's cluster too) and removed afterwards.
#
#   bench/register.sh                 uses build/cli/thread-sheet
#   GAUGES=100000 PER_GAUGE=2 RUNS=5 bench/register.sh   100,000 gauges
#   BUILD_DIR=out RUNS=20 bench/register.sh
#   BACKENDS=sqlite bench/register.sh  SQLite only
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
program=$(realpath "$build_dir/cli/thread-sheet")
runs=${RUNS:-20}
backends=${BACKENDS:-"sqlite postgresql"}
gauges=${GAUGES:-10000}
per_gauge=${PER_GAUGE:-20}

if [ ! -x "$program" ]; then
  echo "no $program; build it first: cmake --build $build_dir --target thread-sheet" >&2
  exit 2
fi

work=$(mktemp -d)
chmod 755 "$work"
pg_dir=$work/postgres
cleanup() {
  if [ -d "$pg_dir" ]; then
    tests/register/postgres_server.sh stop "$pg_dir" || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The full register: every gauge M10x1.5-6H GO with 20 inspections a year apart, E falling
# 0.0005 mm a year from 9.0430; every other gauge was last inspected in 2025, so that about half
# of them are overdue at the end of 2026.
awk -v gauges="$gauges" -v per="$per_gauge" '
BEGIN {
  print "id,diameter,pitch,grade,position,gauge,wire,interval,date,pitch_diameter,inspector"
  for (g = 0; g < gauges; g++) {
    month = 1 + g % 12; day = 1 + g % 28; shift = g % 2
    for (i = 0; i < per; i++)
      printf "G-%05d,10,1.5,6,H,GO,0.866,12,%04d-%02d-%02d,%.4f,张三\n", g, 2007 + i - shift,
             month, day, 9.0430 - 0.0005 * i
  }
}' > "$work/full.csv"
# The gauges alone, for the import benchmark.
awk -v gauges="$gauges" 'BEGIN {
  print "id,diameter,pitch,grade,position,gauge,wire,interval"
  for (g = 0; g < gauges; g++) printf "N-%05d,10,1.5,6,H,GO,0.866,12\n", g
}' > "$work/gauges.csv"

list_bench=$build_dir/bench/window/register-list-bench
runtime=$work/runtime
mkdir -m 700 "$runtime"
declare -A due_ms list_ms import_ms window_ms read_ms sorted_ms window_mib list_kb
# A column of a Google Benchmark CSV by its header, in the row of the named benchmark.
bench_column() {
  awk -F, -v row="$2" -v name="$3" '
    /^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); if ($i == name) col = i }; next }
    col && $1 ~ row { printf "%.1f", $col; exit }' "$1"
}
median_ms() { awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' "$1"; }

for backend in $backends; do
  case $backend in
  sqlite)
    full=$work/full.sqlite
    empty() { echo "$work/empty.sqlite"; }
    prepare_empty="rm -f $work/empty.sqlite $work/empty.sqlite-wal $work/empty.sqlite-shm"
    ;;
  postgresql)
    tests/register/postgres_server.sh start "$pg_dir"
    host=$(cat "$pg_dir/host")
    createdb -h "$host" full
    createdb -h "$host" empty
    full="postgresql:///full?host=$host"
    empty() { echo "postgresql:///empty?host=$host"; }
    prepare_empty="dropdb -h $host empty && createdb -h $host empty"
    ;;
  esac
  echo "== $backend: importing $gauges gauges with $((gauges * per_gauge)) inspections"
  /usr/bin/time -f "   %e s" "$program" register import "$work/full.csv" --register "$full"
  "$program" register due --register "$full" --format json | grep -c '"id"' |
    sed 's/^/   due gauges: /'

  hyperfine -N --warmup 2 --runs "$runs" --export-csv "$work/due-$backend.csv" \
    "$program register due --register $full"
  hyperfine -N --warmup 2 --runs "$runs" --export-csv "$work/list-$backend.csv" \
    "$program register list --register $full"
  hyperfine --warmup 1 --runs "$((runs < 10 ? runs : 10))" --prepare "$prepare_empty" \
    --export-csv "$work/import-$backend.csv" \
    "$program register import $work/gauges.csv --register $(empty)"
  if [ -x "$list_bench" ]; then
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime THREAD_CALC_REGISTER=$full "$list_bench" \
      --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
      --benchmark_format=csv > "$work/window-$backend.csv" 2>/dev/null
    window_ms[$backend]=$(bench_column "$work/window-$backend.csv" refreshList_median real_time)
    sorted_ms[$backend]=$(bench_column "$work/window-$backend.csv" refreshByNextDue_median real_time)
    window_mib[$backend]=$(bench_column "$work/window-$backend.csv" refreshByNextDue_median peak_rss_mib)
    read_ms[$backend]=$(bench_column "$work/window-$backend.csv" readGauges_median real_time)
  else
    window_ms[$backend]="-"
    sorted_ms[$backend]="-"
    window_mib[$backend]="-"
    read_ms[$backend]="-"
  fi
  list_kb[$backend]=$( { /usr/bin/time -f "%M" "$program" register list --register "$full" \
    > /dev/null; } 2>&1 | tail -n1)
  due_ms[$backend]=$(median_ms "$work/due-$backend.csv")
  list_ms[$backend]=$(median_ms "$work/list-$backend.csv")
  import_ms[$backend]=$(median_ms "$work/import-$backend.csv")
done

echo
printf "%-12s %10s %10s %14s %12s %14s %12s %18s\n" backend "due (ms)" "list (ms)" \
  "list peak (KB)" "window (ms)" "by due (ms)" "window MiB" "import (ms)"
for backend in $backends; do
  printf "%-12s %10s %10s %14s %12s %14s %12s %18s\n" "$backend" "${due_ms[$backend]}" \
    "${list_ms[$backend]}" "${list_kb[$backend]}" "${window_ms[$backend]}" \
    "${sorted_ms[$backend]}" "${window_mib[$backend]}" "${import_ms[$backend]}"
done
if [[ " $backends " == *" sqlite "* && " $backends " == *" postgresql "* ]]; then
  awk -v a="${due_ms[postgresql]}" -v b="${due_ms[sqlite]}" -v c="${list_ms[postgresql]}" \
    -v d="${list_ms[sqlite]}" -v e="${import_ms[postgresql]}" -v f="${import_ms[sqlite]}" \
    -v g="${window_ms[postgresql]}" -v h="${window_ms[sqlite]}" \
    'BEGIN { printf "PostgreSQL / SQLite: due %.2f, list %.2f, import %.2f", a / b, c / d, e / f
             if (h + 0 > 0) printf ", window %.2f", g / h
             print "" }'
fi
