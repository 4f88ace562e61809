#!/usr/bin/env bash
# Times the gauge register on a register of 10,000 gauges with 200,000 inspections (20 a gauge,
# a year apart, wearing slowly), on SQLite and on a private PostgreSQL server started for the run:
#   - thread-sheet register due, and list;
#   - the peak resident memory of list (/usr/bin/time);
#   - the register window's list: one refresh that has the register's program read the first page
#     with its counts and threads, and its repaint, sorted by number and by next due date, with
#     the window's peak resident memory (bench/window/register-list-bench, offscreen), beside the
#     reading of the same page alone in the same program;
#   - the import of a 10,000-gauge CSV into an empty register;
#   - the import's growth: files of 1,000, 10,000 and 100,000 gauges with 20 inspections each
#     imported into an empty register, each against the plain SQL bulk load of the same rows in the
#     same run (multi-row INSERTs of a hundred rows in one transaction, run by sqlite3 or psql on
#     the register's own schema and triggers), taking turns; medians, the ratio to the bulk load,
#     the growth from each size to the next against linear, and the import's peak resident memory.
# It prints hyperfine's medians and the ratio of PostgreSQL to SQLite. Everything is made in a
# temporary folder (the server's cluster too) and removed afterwards.
#
#   bench/register.sh                 uses build/cli/thread-sheet
#   GAUGES=100000 PER_GAUGE=2 RUNS=5 bench/register.sh   100,000 gauges
#   BUILD_DIR=out RUNS=20 bench/register.sh
#   BACKENDS=sqlite bench/register.sh  SQLite only
#   GAUGES=100000 bench/register.sh    due, list and the window at 100,000 gauges
#   IMPORT_SIZES="10000 30000" IMPORT_RUNS=5 bench/register.sh
#                                      the growth at other sizes; IMPORT_SIZES= skips it
#   BASELINE=OLD/thread-sheet bench/register.sh
#                                      a second program's due and list in the same hyperfine runs,
#                                      with the ratio of the medians, and its import beside this
#                                      one's in the growth (it must read the register's schema
#                                      version)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
program=$(realpath "$build_dir/cli/thread-sheet")
runs=${RUNS:-20}
backends=${BACKENDS:-"sqlite postgresql"}
gauges=${GAUGES:-10000}
per_gauge=${PER_GAUGE:-20}
import_sizes=${IMPORT_SIZES-"1000 10000 100000"}
import_runs=${IMPORT_RUNS:-3}
baseline=${BASELINE:+$(realpath "$BASELINE")}

source bench/work_folder.sh

# The full register: every gauge M10x1.5-6H GO with 20 inspections a year apart, E falling
# 0.0005 mm a year from 9.0430; every other gauge was last inspected in 2025, so that about half
# of them are overdue at the end of 2026.
register_file() { # GAUGES PREFIX
  awk -v gauges="$1" -v per="$per_gauge" -v prefix="$2" '
BEGIN {
  print "id,diameter,pitch,grade,position,gauge,wire,interval,date,pitch_diameter,inspector"
  for (g = 0; g < gauges; g++) {
    month = 1 + g % 12; day = 1 + g % 28; shift = g % 2
    for (i = 0; i < per; i++)
      printf "%s-%05d,10,1.5,6,H,GO,0.866,12,%04d-%02d-%02d,%.4f,张三\n", prefix, g,
             2007 + i - shift, month, day, 9.0430 - 0.0005 * i
  }
}'
}
register_file "$gauges" G > "$work/full.csv"
# The gauges alone, for the import benchmark.
awk -v gauges="$gauges" 'BEGIN {
  print "id,diameter,pitch,grade,position,gauge,wire,interval"
  for (g = 0; g < gauges; g++) printf "N-%05d,10,1.5,6,H,GO,0.866,12\n", g
}' > "$work/gauges.csv"

list_bench=$build_dir/bench/window/register-list-bench
runtime=$work/runtime
mkdir -m 700 "$runtime"
declare -A due_ms list_ms due_base_ms list_base_ms import_ms window_ms read_ms sorted_ms window_mib list_kb
# A column of a Google Benchmark CSV by its header, in the row of the named benchmark.
bench_column() {
  awk -F, -v row="$2" -v name="$3" '
    /^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); if ($i == name) col = i }; next }
    col && $1 ~ row { printf "%.1f", $col; exit }' "$1"
}
# The median of a hyperfine CSV's first command (ROW 2, the default) or of another one.
median_ms() { awk -F, -v row="${2:-2}" 'NR == row { printf "%.1f", $4 * 1000 }' "$1"; }

# A new, empty register for an import or a bulk load, its schema made by register init (not
# timed); prints its location.
fresh_register() { # BACKEND NAME
  case $1 in
  sqlite)
    rm -f "$work/$2.sqlite" "$work/$2.sqlite-wal" "$work/$2.sqlite-shm"
    location=$work/$2.sqlite
    ;;
  postgresql)
    dropdb -h "$host" --if-exists "$2" 2> /dev/null
    createdb -h "$host" "$2"
    location="postgresql:///$2?host=$host"
    ;;
  esac
  "$program" register init --register "$location" > /dev/null
  echo "$location"
}

# The rows of a register as plain SQL: INSERTs of a hundred rows each, table by table in the order
# their references need, then the counter, in one transaction. On PostgreSQL the statistics are
# refreshed before the gauge states, whose guard looks up each gauge's records: without them the
# load itself goes superlinear (at 100,000 gauges it had written a third of the states after five
# minutes), as the import did before it refreshed them.
bulk_sql() { # BACKEND LOCATION NAME
  echo "BEGIN;"
  for table in gauges inspections retirements gauge_states; do
    [ "$1" = postgresql ] && [ "$table" = gauge_states ] && echo "ANALYZE;"
    case $1 in
    sqlite)
      sqlite3 "$2" ".mode insert $table" "SELECT * FROM $table" | awk '
        function out() { if (n > 0) { print head " " body ";"; n = 0; body = "" } }
        {
          p = index($0, " VALUES("); h = substr($0, 1, p + 6); v = substr($0, p + 7)
          sub(/;$/, "", v)
          if (h != head || n == 100) { out(); head = h }
          body = (n == 0 ? v : body "," v); n++
        }
        END { out() }'
      ;;
    postgresql)
      pg_dump -h "$host" -d "$3" --data-only --inserts --rows-per-insert=100 -t "$table" 2> /dev/null |
        grep -v -e '^SET ' -e '^SELECT pg_catalog' -e '^--'
      ;;
    esac
  done
  case $1 in
  sqlite) sqlite3 "$2" "SELECT 'UPDATE counters SET value = ' || value || ' WHERE name = ''inspection'';' FROM counters" ;;
  postgresql) psql -X -At -h "$host" -d "$3" -c "SELECT 'UPDATE counters SET value = ' || value || ' WHERE name = ''inspection'';' FROM counters" ;;
  esac
  echo "COMMIT;"
}

# Runs the command with its standard input from the file and appends "seconds peak-KiB" to OUT.
timed() { # OUT IN COMMAND...
  local out=$1 in=$2
  shift 2
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" < "$in" > /dev/null
  cat "$work/time.txt" >> "$out"
}

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); printf "%.2f", NR % 2 ? v[m] : (v[m] + v[m + 1]) / 2 }'; }
peak_mib() { sort -k2 -n "$1" | awk 'END { printf "%.1f", $2 / 1024 }'; }

# The import's growth: each size's file imported into an empty register and its rows loaded as
# plain SQL into another, taking turns.
import_growth() { # BACKEND
  local backend=$1 size file location sql
  for size in $import_sizes; do
    file=$work/import-$size.csv
    [ -f "$file" ] || register_file "$size" I > "$file"
    echo "== $backend: the import's growth, $size gauges with $((size * per_gauge)) inspections"
    # The bulk load's rows are what the import stores.
    location=$(fresh_register "$backend" "import$size")
    "$program" register import "$file" --register "$location" > /dev/null
    sql=$work/bulk-$backend-$size.sql
    bulk_sql "$backend" "$location" "import$size" > "$sql"
    for ((run = 1; run <= import_runs; run++)); do
      location=$(fresh_register "$backend" "import$size")
      timed "$work/growth-$backend-$size-import" /dev/null \
        "$program" register import "$file" --register "$location"
      location=$(fresh_register "$backend" "bulk$size")
      case $backend in
      sqlite) timed "$work/growth-$backend-$size-bulk" "$sql" sqlite3 "$location" ;;
      postgresql)
        timed "$work/growth-$backend-$size-bulk" "$sql" \
          psql -X -q -v ON_ERROR_STOP=1 -h "$host" -d "bulk$size"
        ;;
      esac
      if [ -n "$baseline" ]; then
        location=$(fresh_register "$backend" "baseline$size")
        timed "$work/growth-$backend-$size-baseline" /dev/null \
          "$baseline" register import "$file" --register "$location"
      fi
    done
    tail -n 1 "$work/growth-$backend-$size-import" "$work/growth-$backend-$size-bulk" |
      grep -v '^$' | sed 's/^/   /'
  done
}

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
    "$program register due --register $full" \
    ${baseline:+"$baseline register due --register $full"}
  hyperfine -N --warmup 2 --runs "$runs" --export-csv "$work/list-$backend.csv" \
    "$program register list --register $full" \
    ${baseline:+"$baseline register list --register $full"}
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
  import_growth "$backend"
  list_kb[$backend]=$( { /usr/bin/time -f "%M" "$program" register list --register "$full" \
    > /dev/null; } 2>&1 | tail -n1)
  due_ms[$backend]=$(median_ms "$work/due-$backend.csv")
  list_ms[$backend]=$(median_ms "$work/list-$backend.csv")
  if [ -n "$baseline" ]; then
    due_base_ms[$backend]=$(median_ms "$work/due-$backend.csv" 3)
    list_base_ms[$backend]=$(median_ms "$work/list-$backend.csv" 3)
  fi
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

if [ -n "$baseline" ]; then
  echo
  echo "Against the baseline in the same runs (medians in ms; this program / the baseline):"
  for backend in $backends; do
    awk -v b="$backend" -v d="${due_ms[$backend]}" -v db="${due_base_ms[$backend]}" \
      -v l="${list_ms[$backend]}" -v lb="${list_base_ms[$backend]}" \
      'BEGIN { printf "%-12s due %s against %s (%.2f), list %s against %s (%.2f)\n",
               b, d, db, d / db, l, lb, l / lb }'
  done
fi

if [ -n "$import_sizes" ]; then
  echo
  echo "The import's growth ($import_runs runs each; medians in seconds; peak resident memory of the import):"
  header="%-11s %9s %10s %10s %10s %9s %10s %16s"
  printf "$header" backend gauges rows import "bulk SQL" "/ bulk" "peak MiB" "growth / linear"
  [ -n "$baseline" ] && printf " %10s %11s" baseline "peak MiB"
  echo
  for backend in $backends; do
    previous_size=
    for size in $import_sizes; do
      import=$(median "$work/growth-$backend-$size-import")
      bulk=$(median "$work/growth-$backend-$size-bulk")
      growth=-
      if [ -n "$previous_size" ]; then
        growth=$(awk -v a="$import" -v b="$previous_import" -v n="$size" -v m="$previous_size" \
          'BEGIN { printf "%.2f", (a / b) / (n / m) }')
      fi
      printf "$header" "$backend" "$size" "$((size * per_gauge))" "$import" "$bulk" \
        "$(awk -v a="$import" -v b="$bulk" 'BEGIN { printf "%.2f", a / b }')" \
        "$(peak_mib "$work/growth-$backend-$size-import")" "$growth"
      if [ -n "$baseline" ]; then
        printf " %10s %11s" "$(median "$work/growth-$backend-$size-baseline")" \
          "$(peak_mib "$work/growth-$backend-$size-baseline")"
      fi
      echo
      previous_size=$size
      previous_import=$import
    done
  done
fi
