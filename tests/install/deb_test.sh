#!/usr/bin/env bash
# Builds the .deb with CPack, unpacks it into a scratch root, and checks that
# what the desktop entry names is where it says, icons at every size of the
# theme included, that the package depends on the libraries the binary links
# and on the fonts it draws with and recommends Qt's Wayland plugin, that it
# carries its copyright, changelog and manual page, that lintian finds no
# error and no warning in it, and, for a build made with Debian's hardening
# flags (HARDENED ON), that the binary is hardened as Debian's are (lintian's
# pedantic and informational tags name no hardening). A Debug build, such as
# the sanitizers' one, is not hardened so, and only that check is left out.
#
#   deb_test.sh BUILD_DIR FONT_PACKAGES_LIST HARDENED
set -euo pipefail
build=$(cd "$1" && pwd)
fonts=$(grep '^[a-z0-9]' "$2")
hardened=${3:-ON}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null || fail "cpack"
deb=$(ls "$scratch"/package/*.deb)
dpkg-deb -x "$deb" "$scratch/root"
root="$scratch/root"

desktop=$(ls "$root"/usr/share/applications/*.desktop)
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -n "$exec_name" ] && [ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not in /usr/bin"
for size in 16 24 32 48 64 128 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png" ] ||
    fail "no ${size}x${size} icon named $icon_name"
done
grep -qx 'StartupNotify=true' "$desktop" || fail "the desktop entry asks for no startup notification"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no scalable icon named $icon_name"
[ -f "$root/usr/share/metainfo/$icon_name.metainfo.xml" ] || fail "no metainfo for $icon_name"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libc6 $fonts; do
  grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q '\bqt6-wayland\b' <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"
file "$root/usr/bin/$exec_name" | grep -q 'not stripped' && fail "the packaged binary is not stripped"

doc="$root/usr/share/doc/fraction-calculator"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
  fail "no machine-readable copyright file"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^fraction-calculator ($(dpkg-deb -f "$deb" Version)) " ||
  fail "the changelog does not start with this version"
[ -f "$root/usr/share/man/man1/fraction-calculator.1.gz" ] || fail "no manual page"
dpkg-deb -f "$deb" Description | awk 'length > 80 { bad = 1 } END { exit bad }' ||
  fail "a description line is longer than 80 columns"

command -v lintian >/dev/null || fail "lintian is missing (scripts/setup.sh installs it)"
tags=$(lintian --pedantic --display-info --tag-display-limit 0 "$deb" 2>&1)
findings=$(grep -E '^[EW]: ' <<<"$tags" || true)
[ -z "$findings" ] || fail "lintian: $findings"
if [ "$hardened" = ON ]; then
  hardening=$(grep -E '^[A-Z]: .*hardening' <<<"$tags" || true)
  [ -z "$hardening" ] || fail "lintian: $hardening"
fi
echo "1 passed, 0 failed"
