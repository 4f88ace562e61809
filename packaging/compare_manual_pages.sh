#!/usr/bin/env bash
# The Chinese manual page names everything its English original names: each long option, key
# (Ctrl+…), environment variable and subcommand of thread-sheet register.
# A page that is translated only in part, or lags behind an addition, fails with what it lacks.
# Usage: compare_manual_pages.sh ENGLISH.1 CHINESE.1
set -euo pipefail
english=$1 chinese=$2

names() {
  # roff escapes of the minus sign and hyphen are plain ones here.
  sed 's/\\-/-/g' "$1" | grep -oE -- '--[a-z][a-z-]*|Ctrl\+[A-Za-z0-9+=-]+|\b[A-Z]+_[A-Z_]+\b|^\.B (add|inspect|retire|list|due|history|import|export|check|backup)\b' |
    sed 's/^\.B //' | sort -u
}

missing=$(comm -23 <(names "$english") <(names "$chinese"))
if [ -n "$missing" ]; then
  echo "$chinese lacks what $english names:" >&2
  echo "$missing" >&2
  exit 1
fi
