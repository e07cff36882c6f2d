#!/usr/bin/env bash
# Installs the build into a scratch root as `cmake --install` would for a
# user, and checks the desktop entry, icons and metainfo, with the desktop's
# own validators too.
#
#   install_test.sh BUILD_DIR DESKTOP_ID
set -euo pipefail
build=$1
id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$scratch" cmake --install "$build" --prefix /usr >/dev/null
root="$scratch/usr"
desktop="$root/share/applications/$id.desktop"
metainfo="$root/share/metainfo/$id.metainfo.xml"

[ -x "$root/bin/fraction-calculator" ] || fail "no executable in bin/"
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no metainfo"
# An icon at every size of the icon theme, each of its size, and a scalable one.
for size in 16 24 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is $(file -b "$icon")"
done
[ -f "$root/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"

grep -qx 'Name=Fraction Calculator' "$desktop" || fail "desktop entry name"
grep -qx 'Categories=Utility;Calculator;' "$desktop" || fail "desktop entry categories"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry icon"
grep -q '^Comment=.' "$desktop" || fail "desktop entry comment"
# The launcher shows that the program is starting until its window is up.
grep -qx 'StartupNotify=true' "$desktop" || fail "desktop entry asks for no startup notification"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo names no project licence"
[ -f "$root/share/man/man1/fraction-calculator.1.gz" ] || fail "no manual page"
[ -f "$root/share/doc/fraction-calculator/copyright" ] || fail "no copyright file"
echo "1 passed, 0 failed"
