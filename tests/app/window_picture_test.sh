#!/usr/bin/env bash
# The window's picture at 100 %, made as scripts/screenshot.sh makes docs/window.png, must be the
# committed picture pixel for pixel: a change of layout, font or hinting shows here first.
# Usage: window_picture_test.sh BUILD_DIR COMMITTED.png
set -euo pipefail
build=$1 committed=$2
cd "$(dirname "$0")/../.."

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
BUILD_DIR=$build ./scripts/screenshot.sh "$out/window.png" 100 >/dev/null
# compare prints the number of differing pixels on its error stream.
differing=$(compare -metric AE "$out/window.png" "$committed" "$out/difference.png" 2>&1 || true)
if [ "$differing" != 0 ]; then
  kept=$build/tests/app/window-picture
  mkdir -p "$kept"
  cp "$out/window.png" "$out/difference.png" "$kept/" 2>/dev/null || true
  echo "the window's picture differs from $committed in $differing pixels (see $kept)" >&2
  exit 1
fi
