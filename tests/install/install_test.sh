#!/usr/bin/env bash
# Installs the build into a scratch root as `cmake --install` would for a
# user, and checks the desktop entry, icons and metainfo with the desktop's
# own validators.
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
[ -f "$root/share/icons/hicolor/32x32/apps/$id.png" ] || fail "no 32x32 icon"
[ -f "$root/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
file "$root/share/icons/hicolor/32x32/apps/$id.png" | grep -q '32 x 32' || fail "the 32x32 icon is not 32 x 32"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"

grep -qx 'Name=Fraction Calculator' "$desktop" || fail "desktop entry name"
grep -qx 'Categories=Utility;Calculator;' "$desktop" || fail "desktop entry categories"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry icon"
grep -q '^Comment=.' "$desktop" || fail "desktop entry comment"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo names no project licence"
[ -f "$root/share/man/man1/fraction-calculator.1.gz" ] || fail "no manual page"
[ -f "$root/share/doc/fraction-calculator/copyright" ] || fail "no copyright file"
echo "1 passed, 0 failed"
