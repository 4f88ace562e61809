#!/usr/bin/env bash
# Writes the small register that the migration tests open: three gauges, their inspections, a
# correction, a rejecting record and a retirement, made by an older build of thread-sheet, and
# saves what that build showed of it (list and each history, as JSON). Both databases show the
# same, so one set of JSON files serves a version.
#
#   write_old_register.sh THREAD_SHEET REGISTER OUTPUT_PREFIX
#
# REGISTER is a SQLite path or a postgresql:// URI; OUTPUT_PREFIX-list.json and
# OUTPUT_PREFIX-history-ID.json are written. Every date lies in 2025, so that every due date is
# past whenever the tests run and the due states shown then are still the ones shown now.
set -euo pipefail
sheet=$1
register=$2
prefix=$3

run() { "$sheet" register "$@" --register "$register" >/dev/null; }

run add --id G-1 --diameter 10 --pitch 1.5 --gauge GO --wire 0.866 --note "主量规"
run add --id N-1 --diameter 10 --pitch 1.5 --gauge "NOT GO" --wire 0.866 --interval 6
run add --id P-2 --diameter 6 --pitch 1 --gauge GO --interval 3

run inspect --id G-1 --date 2025-01-10 --pitch-diameter 9.0400 --inspector "张三" \
  --temperature 20 --instrument "测长仪"
run inspect --id G-1 --date 2025-04-10 --pitch-diameter 9.0350
run inspect --id G-1 --date 2025-07-10 --pitch-diameter 9.0300
# Record 3 corrected: the reading was mistyped.
run inspect --id G-1 --date 2025-07-10 --pitch-diameter 9.0310 --supersedes 3 --note "更正读数"
run inspect --id G-1 --date 2025-09-10 --m 10.3400
# A guarded rule where the build takes an uncertainty.
"$sheet" register inspect --id G-1 --date 2025-10-10 --pitch-diameter 9.0300 \
  --uncertainty 0.001 --register "$register" >/dev/null 2>&1 || true

run inspect --id N-1 --date 2025-02-01 --pitch-diameter 9.2100
run retire --id N-1 --date 2025-08-01 --reason "送检后报废"

# Above the largest size: rejected.
run inspect --id P-2 --date 2025-03-01 --pitch-diameter 5.3700

"$sheet" register list --format json --register "$register" >"$prefix-list.json"
for id in G-1 N-1 P-2; do
  "$sheet" register history --id "$id" --format json --register "$register" \
    >"$prefix-history-$id.json"
done
