#!/usr/bin/env bash
# Builds the Debian package build/thread-calc_<version>_amd64.deb with CPack from the install rules
# (all three programs, desktop entry, icons, AppStream metadata, manual pages, copyright,
# changelog).
#
# The package is built in a tree of its own (build-deb, beside the build directory of run.sh and
# test.sh) with the flags Debian builds its packages with, as dpkg-buildflags gives them with every
# hardening feature on: _FORTIFY_SOURCE, the stack protector, and a read-only relocation table
# bound at start (relro, bindnow). The project's own flags (-ffp-contract=off -fno-fast-math) come
# after them, so the arithmetic is the same IEEE arithmetic as in every other build.
#
#   scripts/package.sh
#   BUILD_DIR=out JOBS=3 scripts/package.sh    the package in out/, built in out-deb with 3 jobs
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
tree=$build-deb
jobs=${JOBS:-$(nproc)}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The project is C++ only: CPPFLAGS (the fortify level) go with CXXFLAGS.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  -DBUILD_TESTING=OFF -DTHREAD_CALC_BENCH=OFF >/dev/null
cmake --build "$tree" -j "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
name=thread-calc_${version}_amd64.deb
rm -f "$tree/$name"
if ! (cd "$tree" && cpack -G DEB >cpack.log 2>&1); then
  cat "$tree/cpack.log" >&2
  exit 1
fi
[ -f "$tree/$name" ] || { echo "cpack made no $tree/$name" >&2; cat "$tree/cpack.log" >&2; exit 1; }
mkdir -p "$build"
cp "$tree/$name" "$build/$name"
echo "built $build/$name"
