#!/usr/bin/env bash
# Times a station's import on PostgreSQL: the register made by its owner's role with
# register init --grant-station, and a CSV of GAUGES gauges with PER_GAUGE inspections each
# (default 10,000 with 20: 200,000 inspections) imported by the station's role into it, on a
# private server started for the run. Beside it the owner's import of the same file, and with
# BASELINE a second program's imports by the station and by the owner, each on a register its own
# program made, one after another (hyperfine takes all the runs of one before the next). With
# SEED=N each register first holds N gauges of its own (twenty records each, imported by the
# owner) whose statistics the server has taken, as autovacuum takes them of a register in use,
# before the import that is timed. It prints hyperfine's medians and their ratios. Everything is
# made in a temporary folder (the server's cluster too) and removed afterwards.
#
#   bench/station_import.sh                            uses build/cli/thread-sheet
#   BASELINE=OLD/thread-sheet RUNS=3 bench/station_import.sh
#   GAUGES=1000 bench/station_import.sh
#   SEED=50 bench/station_import.sh                   statistics taken of a small register first
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
program=$(realpath "$build_dir/cli/thread-sheet")
runs=${RUNS:-3}
gauges=${GAUGES:-10000}
per_gauge=${PER_GAUGE:-20}
baseline=${BASELINE:+$(realpath "$BASELINE")}
seed=${SEED:-0}
cpu=${CPU:-}

source bench/work_folder.sh

# Every gauge M10x1.5-6H GO with its inspections a year apart, E falling 0.0005 mm a year.
awk -v gauges="$gauges" -v per="$per_gauge" '
BEGIN {
  print "id,diameter,pitch,grade,position,gauge,wire,interval,date,pitch_diameter"
  for (g = 0; g < gauges; g++)
    for (i = 0; i < per; i++)
      printf "S-%05d,10,1.5,6,H,GO,0.866,12,%04d-03-01,%.4f\n", g, 2000 + i, 9.0430 - 0.0005 * i
}' > "$work/station.csv"
awk -v gauges="$seed" 'BEGIN {
  print "id,diameter,pitch,grade,position,gauge,wire,interval,date,pitch_diameter"
  for (g = 0; g < gauges; g++)
    for (i = 0; i < 20; i++)
      printf "K-%05d,10,1.5,6,H,GO,0.866,12,%04d-03-01,%.4f\n", g, 2000 + i, 9.0430 - 0.0005 * i
}' > "$work/seed.csv"

tests/register/postgres_server.sh start "$pg_dir"
host=$(cat "$pg_dir/host")
psql -X -q -h "$host" -d postgres -c "CREATE ROLE bench_owner LOGIN" \
  -c "CREATE ROLE bench_station LOGIN"

# A new database owned by the owner's role, with the register made by the given program and the
# station's grants; prints nothing.
fresh() { # PROGRAM NAME
  dropdb -h "$host" --if-exists "$2"
  createdb -h "$host" -O bench_owner "$2"
  "$1" register init --grant-station bench_station \
    --register "postgresql:///$2?host=$host&user=bench_owner" > /dev/null
  if [ "$seed" -gt 0 ]; then
    "$1" register import "$work/seed.csv" \
      --register "postgresql:///$2?host=$host&user=bench_owner" > /dev/null
    psql -X -q -h "$host" -d "$2" -U bench_owner -c "ANALYZE"
  fi
}
export -f fresh
export host seed work

pin=()
[ -n "$cpu" ] && pin=(taskset -c "$cpu")
commands=(
  -n station --prepare "fresh $program station"
  "${pin[*]} $program register import $work/station.csv --register 'postgresql:///station?host=$host&user=bench_station'"
  -n owner --prepare "fresh $program owner"
  "${pin[*]} $program register import $work/station.csv --register 'postgresql:///owner?host=$host&user=bench_owner'"
)
if [ -n "$baseline" ]; then
  commands+=(
    -n baseline --prepare "fresh $baseline baseline"
    "${pin[*]} $baseline register import $work/station.csv --register 'postgresql:///baseline?host=$host&user=bench_station'"
    -n "baseline owner" --prepare "fresh $baseline baseline_owner"
    "${pin[*]} $baseline register import $work/station.csv --register 'postgresql:///baseline_owner?host=$host&user=bench_owner'"
  )
fi

echo "== a station's import of $gauges gauges with $((gauges * per_gauge)) inspections"
hyperfine --shell bash --runs "$runs" --export-csv "$work/times.csv" "${commands[@]}"

awk -F, 'NR > 1 { median[$1] = $4 }
END {
  printf "medians: station %.2f s, owner %.2f s", median["station"], median["owner"]
  if ("baseline" in median)
    printf ", baseline: station %.2f s, owner %.2f s", median["baseline"], median["baseline owner"]
  printf "\nstation / owner %.2f", median["station"] / median["owner"]
  if ("baseline" in median)
    printf "; station / baseline station %.2f, owner / baseline owner %.2f",
      median["station"] / median["baseline"], median["owner"] / median["baseline owner"]
  printf "\n"
}' "$work/times.csv"
