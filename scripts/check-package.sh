#!/usr/bin/env bash
# Builds the Debian package and checks it without installing it: unpacks it with dpkg-deb -x into
# a temporary folder and checks that tree (files, desktop entry, AppStream metadata, the programs
# on the worked example; see check-installed-tree.sh), then runs lintian, which must report no
# error and no hardening tag (the package is built with Debian's hardening flags, see package.sh).
# Warnings are shown and do not fail. Usage: scripts/check-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
./scripts/package.sh
deb=$build/thread-calc_$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build-deb/CMakeCache.txt")_amd64.deb
[ -f "$deb" ] || { echo "no $deb" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
echo "== the package's dependencies"
# The register's back ends and libpq are loaded when a register is opened, so only the package's
# own Depends brings them; the window links none of them.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libsoci-sqlite3-4.0 libsoci-postgresql4.0 libpq5 libsoci-core4.0; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || { echo "$deb does not depend on $package" >&2; exit 1; }
done
if ldd "$work/root/usr/bin/thread-calc" | grep -E 'libpq|libsoci_(postgresql|sqlite3)'; then
  echo "the packaged thread-calc links a database back end at its start" >&2
  exit 1
fi

echo "== the unpacked package"
# Among its checks: the unpacked thread-sheet adds a gauge to a SQLite register and lists it,
# through the back end that SOCI loads on first use.
./scripts/check-installed-tree.sh "$work/root" /usr

echo "== lintian"
# lintian says that it runs as root; that is no finding about the package.
status=0
lintian --fail-on error --display-info "$deb" >"$work/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges is not recommended' "$work/lintian.txt" || true
if ((status)); then
  echo "lintian reports errors in $deb" >&2
  exit 1
fi
# The hardening tags are only informational to lintian; here each of them fails the check.
if grep -E '^[EWI]: .*hardening-' "$work/lintian.txt" >&2; then
  echo "lintian reports a program of $deb built without a hardening feature" >&2
  exit 1
fi
echo "lintian: no errors, no hardening tag ($(grep -c '^W:' "$work/lintian.txt" || true) warnings)"
