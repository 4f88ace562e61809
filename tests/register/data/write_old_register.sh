#!/usr/bin/env bash
# Writes the small register that the migration tests open: three gauges, their inspections, a
# correction, a rejecting record and a retirement, made by an older build of thread-sheet, and
# saves what that build showed of it (list and each history, as JSON). A build that keeps a lab,
# reference standards and certificates (schema version 6 on) also gets two lab settings, standards
# with a recalibration and a retirement, a record with an unnumbered certificate, one with a
# numbered and approved certificate, and what it showed of them: the standards' list, the lab and
# that certificate. Both databases show the same, so one set of JSON files serves a version.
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

if "$sheet" register standard list --register "$register" >/dev/null 2>&1; then
  run lab set --name "计量站"
  # Saved under a lab without a prefix: the certificate has no number.
  run inspect --id G-1 --date 2025-10-20 --pitch-diameter 9.0320 --customer "某机械厂"
  run lab set --name "某市计量检定站" --address "某路 1 号" --prefix TC
  run standard add --id W-0866-01 --kind wire --nominal 0.866 --diameter 0.8661 --u 0.0005 \
    --convention functional --certificate C-123 --calibrated 2025-01-05 --due 2025-07-05
  run standard add --id W-0866-01 --kind wire --nominal 0.866 --diameter 0.8662 --u 0.0005 \
    --convention functional --certificate C-124 --calibrated 2025-07-01 --due 2026-01-01 \
    --note "复校"
  run standard add --id LMM-01 --kind instrument --u 0.0006 --resolution 0.0001 \
    --certificate C-9 --calibrated 2025-02-01 --due 2025-12-01
  run standard add --id LMM-02 --kind instrument --u 0.0008 --resolution 0.0001 \
    --certificate C-10 --calibrated 2025-02-01 --due 2025-08-01
  run standard retire --id LMM-02 --date 2025-06-01 --reason "损坏"
  number=$("$sheet" register inspect --id G-1 --date 2025-11-10 --m 10.3420 \
    --standards W-0866-01,LMM-01 --customer "某机械厂" --maker "量具厂" --serial S-100 \
    --condition "完好" --humidity 50 --checker "李四" --pitch-u 0.002 --half-angle-u 5 \
    --format json --register "$register" | jq -r .certificate_number)
  run approve --certificate "$number" --by "王五" --date 2025-11-20

  "$sheet" register standard list --format json --register "$register" >"$prefix-standards.json"
  "$sheet" register lab show --format json --register "$register" >"$prefix-lab.json"
  "$sheet" register certificate --number "$number" --format json --register "$register" \
    >"$prefix-certificate.json"
fi

"$sheet" register list --format json --register "$register" >"$prefix-list.json"
for id in G-1 N-1 P-2; do
  "$sheet" register history --id "$id" --format json --register "$register" \
    >"$prefix-history-$id.json"
done
