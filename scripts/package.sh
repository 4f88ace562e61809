#!/usr/bin/env bash
# Builds the Debian package build/thread-calc_<version>_amd64.deb with CPack from the install rules
# (both programs, desktop entry, icons, AppStream metadata, manual pages, copyright, changelog).
# Reuses the build directory of run.sh and test.sh. Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/thread-calc_${version}_amd64.deb
rm -f "$deb"
if ! (cd "$build" && cpack -G DEB >cpack.log 2>&1); then
  cat "$build/cpack.log" >&2
  exit 1
fi
[ -f "$deb" ] || { echo "cpack made no $deb" >&2; cat "$build/cpack.log" >&2; exit 1; }
echo "built $deb"
