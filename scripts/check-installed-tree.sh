#!/usr/bin/env bash
# Checks an installed tree of thread-calc: ROOT is the folder it was installed or unpacked into,
# PREFIX the prefix inside it (/usr for the Debian package). Checks that every file is there,
# that the desktop entry's Exec and Icon resolve to installed files, that the desktop entry and
# the AppStream metadata validate, and that the installed programs run: thread-sheet on the
# worked example, thread-calc --version without a display.
#
#   scripts/check-installed-tree.sh ROOT [PREFIX]
set -euo pipefail

root=$(realpath "${1:?usage: check-installed-tree.sh ROOT [PREFIX]}")
prefix=$root${2:-/usr}
id=io.github.threadcalc.ThreadCalc
# The version and the icon sizes as the build defines them, so that they are written only there.
source=$(dirname "$0")/..
expected_version=$(sed -n 's/^project(thread_calc VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
read -ra icon_sizes <<<"$(sed -n 's/^ *set(icon_sizes \(.*\))$/\1/p' "$source/packaging/CMakeLists.txt")"
if [ -z "$expected_version" ] || [ "${#icon_sizes[@]}" -eq 0 ]; then
  echo "cannot read the version or the icon sizes from $source" >&2
  exit 2
fi
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

expect_file() {
  [ -f "$prefix/$1" ] || fail "missing $1"
}

for program in thread-calc thread-sheet; do
  [ -x "$prefix/bin/$program" ] || fail "missing or not executable: bin/$program"
done
desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
expect_file "$desktop"
expect_file "$metainfo"
expect_file share/icons/hicolor/scalable/apps/$id.svg
expect_file share/doc/thread-calc/copyright
expect_file share/doc/thread-calc/changelog.gz
# The licence of the font the window carries.
expect_file share/doc/thread-calc/window-font-licence.txt
# The English manual pages, and the Chinese ones beside them.
for page in thread-calc thread-sheet; do
  for section in man1 zh_CN/man1; do
    file=$prefix/share/man/$section/$page.1.gz
    if [ ! -f "$file" ]; then
      fail "missing share/man/$section/$page.1.gz"
    elif ! gzip -dc "$file" | grep -q "^\.TH ${page^^} 1 "; then
      fail "share/man/$section/$page.1.gz is not the manual page of $page"
    fi
  done
  gzip -dc "$prefix/share/man/zh_CN/man1/$page.1.gz" 2>/dev/null | grep -q '^\.SH 名称' ||
    fail "share/man/zh_CN/man1/$page.1.gz is not in Chinese"
done
# The desktop entry names the program in both Chinese scripts.
for key in 'Name' 'GenericName' 'Comment'; do
  for lang in zh_CN zh_TW; do
    grep -q "^$key\[$lang\]=" "$prefix/$desktop" 2>/dev/null || fail "$desktop lacks $key[$lang]"
  done
done

# A PNG keeps its width and height as big-endian 32-bit numbers at bytes 16 to 23.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}
for size in "${icon_sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  if [ ! -f "$png" ]; then
    fail "missing share/icons/hicolor/${size}x$size/apps/$id.png"
  elif [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ] ||
    [ "$(png_size "$png")" != "${size}x$size" ]; then
    fail "$png is not a PNG of ${size}x$size pixels (it is $(png_size "$png"))"
  fi
done

if [ -f "$prefix/$desktop" ]; then
  # Exec names a program by its name on PATH, which the package puts in PREFIX/bin.
  exec_line=$(sed -n 's/^Exec=//p' "$prefix/$desktop")
  exec_program=${exec_line%% *}
  [ -n "$exec_program" ] && [ -x "$prefix/bin/$exec_program" ] ||
    fail "Exec=$exec_line does not name an installed program in bin/"
  # Icon names an icon of the hicolor theme.
  icon=$(sed -n 's/^Icon=//p' "$prefix/$desktop")
  [ -n "$icon" ] && compgen -G "$prefix/share/icons/hicolor/*/apps/$icon.*" >/dev/null ||
    fail "Icon=$icon is no installed icon in share/icons/hicolor"
  desktop-file-validate "$prefix/$desktop" || fail "desktop-file-validate $desktop"
fi
if [ -f "$prefix/$metainfo" ]; then
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/$metainfo" ||
    fail "the metadata does not launch $id.desktop"
  appstreamcli validate --no-net "$prefix/$metainfo" >/dev/null ||
    fail "appstreamcli validate --no-net $metainfo: $(appstreamcli validate --no-net "$prefix/$metainfo" 2>&1)"
fi

# The installed thread-sheet on the worked example M10x1.5-6H, wire 0.866: the pitch diameter
# (m18) and the three-wire value M (m20) of the GO gauge.
if [ -x "$prefix/bin/thread-sheet" ]; then
  if sheet=$("$prefix/bin/thread-sheet" --diameter 10 --pitch 1.5 --wire 0.866 --format csv); then
    field() {
      awk -F, -v name="$1" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == name) column = i }
                            NR == 2 && column { print $column }' <<<"$sheet"
    }
    [ "$(field m18)" = 9.0435 ] || fail "thread-sheet: m18 is '$(field m18)', expected 9.0435"
    [ "$(field m20)" = 10.343 ] || fail "thread-sheet: m20 is '$(field m20)', expected 10.343"
  else
    fail "the installed thread-sheet did not run the worked example"
  fi
fi
# The register commands run the program installed in libexec, on a register of their own.
if [ -x "$prefix/bin/thread-sheet" ]; then
  [ -x "$prefix/libexec/thread-calc/thread-sheet-register" ] ||
    fail "missing or not executable: libexec/thread-calc/thread-sheet-register"
  register_dir=$(mktemp -d)
  if ! "$prefix/bin/thread-sheet" register add --id G-001 --diameter 10 --pitch 1.5 --gauge GO \
    --register "$register_dir/register.sqlite" >/dev/null ||
    ! "$prefix/bin/thread-sheet" register list --register "$register_dir/register.sqlite" |
    grep -q G-001; then
    fail "the installed thread-sheet register did not add and list a gauge"
  fi
  rm -rf "$register_dir"
fi
if [ -x "$prefix/bin/thread-calc" ]; then
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/thread-calc" --version) ||
    fail "the installed thread-calc --version failed"
  [ "$version" = "thread-calc $expected_version" ] || fail "thread-calc --version says '$version'"
fi

if ((failures)); then
  echo "$failures check(s) of the installed tree in $root failed" >&2
  exit 1
fi
echo "installed tree in $root: all checks passed"
