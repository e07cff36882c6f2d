#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the
# fraction calculator need. Quiet and quick when everything is there already.
#
#   bash scripts/setup.sh          what building, running and testing need
#   bash scripts/setup.sh cross    also the cross compilers, Wine and QEMU
#                                  that scripts/cross-test.sh uses
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  g++ cmake ninja-build pkg-config
  # tests, benchmarks, fuzzing, sanitizers; the C library's locale sources,
  # from which the build makes the locales the tests run in
  googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev locales
  # windows
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # fonts: the faces that stand in for the layout's families are listed in dist/font-packages
  fontconfig
  # a real window without a desktop: trying it headless, screenshots, start-up
  # timing (and xcalc to time against, and a session bus as a desktop has)
  xvfb xauth xdotool x11-utils imagemagick libx11-dev libxdamage-dev x11-apps dbus-daemon
  # a desktop of several monitors under a window manager; a Wayland compositor
  # that runs headless, and Qt's Wayland platform plugin
  openbox x11-xserver-utils weston qt6-wayland
  # what the compositor offers a window (xdg-activation), asked under Wayland
  libwayland-dev
  # activation asked for by the program itself: the protocol's description,
  # its code generator, and Qt's platform interface (a private header)
  wayland-protocols libwayland-bin qt6-base-private-dev
  # desktops that keep utility windows out of the taskbar and unfocused
  # (mutter, on Xvfb), and a compositor with its own stacking policy (sway;
  # jq reads its account of the windows)
  mutter sway jq
  # sway's screenshots, of an output of scale 2
  grim
  # more window managers the desktop tests place windows under, and the
  # X11 headers placement reads the docks' reserved strips through
  icewm fluxbox libxcb1-dev
  # and Xfce's window manager (its settings server, xfconf, comes with it)
  xfwm4
  # a real panel the desktop tests keep windows clear of, in place of their own dock
  tint2
  # installing: desktop entry and metainfo checks, .deb building and checking,
  # the manual page
  desktop-file-utils appstream dpkg-dev file lintian groff-base
)

mapfile -t fonts < <(grep '^[a-z0-9]' dist/font-packages)
packages+=("${fonts[@]}")

if [ "${1:-}" = cross ]; then
  packages+=(
    # Windows x86-64, run under Wine; 32-bit x86 Linux; s390x Linux, run under QEMU
    g++-mingw-w64-x86-64-posix wine wine64
    g++-i686-linux-gnu
    g++-s390x-linux-gnu qemu-user
  )
fi

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != "installed" ]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: these packages are missing and installing them needs root (no sudo found):" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
installed() { dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }' | sort; }
before=$(installed)
if ! { "${sudo[@]}" apt-get update -qq &&
       "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }; then
  echo "setup: could not install these Debian packages:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  echo "setup: install them by hand (apt-get install ...) and run this again." >&2
  exit 1
fi

# A font package's own scripts may change its folders after fontconfig has
# built its caches in the same run (fonts-urw-base35 does), and a stale cache
# is read again by every program that draws text, until it is rebuilt: so
# rebuild what is stale when a package that brings fonts came in.
added=$(comm -13 <(echo "$before") <(installed))
# shellcheck disable=SC2086 # one package name a word
if [ -n "$added" ] && dpkg -L $added 2>/dev/null | grep '^/usr/share/fonts/' >/dev/null &&
   command -v fc-cache >/dev/null; then
  "${sudo[@]}" fc-cache
fi
