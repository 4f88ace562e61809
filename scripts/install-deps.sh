#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests, the benchmarks and the package check
# need, and every program the scripts call that a minimal Debian 12 lacks.
# Only missing packages are installed, so a second run is quick.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-translations-l10n libgl-dev libfontconfig-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  libsoci-dev libpq-dev libsqlite3-dev sqlite3 postgresql
  xvfb xauth x11-utils icewm imagemagick fonts-noto-cjk python3-fonttools
  cups cups-filters poppler-utils librsvg2-bin
  hyperfine locales
  git time python3
  dpkg-dev lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: run it as root, or install sudo, to install: ${missing[*]:-the de_DE.UTF-8 locale}" >&2
    sudo_cmd=(false)
  fi
fi

if ((${#missing[@]})); then
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

# A comma-decimal locale, to prove that no conversion depends on the locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  if ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
