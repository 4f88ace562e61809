#!/usr/bin/env bash
# Every long option that thread-sheet --help lists is described in each page given: the manual
# pages and the command line's page of the manual. An option added to the program and not to a
# page fails with the page and what it lacks.
# Usage: compare_help_and_pages.sh THREAD-SHEET PAGE...
set -euo pipefail
program=$1
shift

# The option lines of the help start with two blanks and a dash; the long name is the option.
options=$("$program" --help | grep -E '^  -' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "$program --help lists no options" >&2; exit 1; }

status=0
for page in "$@"; do
  # roff escapes of the minus sign and hyphen are plain ones here.
  named=$(sed 's/\\-/-/g' "$page" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
  missing=$(comm -23 <(echo "$options") <(echo "$named"))
  if [ -n "$missing" ]; then
    echo "$page lacks options that thread-sheet --help lists:" >&2
    echo "$missing" >&2
    status=1
  fi
done
exit $status
