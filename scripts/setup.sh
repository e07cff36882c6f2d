#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the
# fraction calculator need. Quiet and quick when everything is there already;
# while it installs, apt shows how far it is.
#
#   bash scripts/setup.sh run      what building and running the calculator need
#   bash scripts/setup.sh          that, and what its tests, benchmarks and
#                                  package checks need
#   bash scripts/setup.sh cross    all that, and the cross compilers, Wine and
#                                  QEMU that scripts/cross-test.sh uses
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
  run | cross | "") ;;
  *) echo "setup: unknown set ${1} (run, cross, or none for everything)" >&2; exit 2 ;;
esac

# Building and running the calculator, and nothing else: no window manager,
# compositor, test or packaging tool.
run_packages=(
  # compiler and build tools
  g++ cmake ninja-build pkg-config
  # Qt's development packages, and its Wayland platform plugin
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland
  # activation and the maximise take-back asked for by the program itself
  # under Wayland: the client library, the protocols' descriptions, their code
  # generator, and Qt's platform interface (a private header)
  libwayland-dev wayland-protocols libwayland-bin qt6-base-private-dev
  # the X11 headers placement reads the docks' reserved strips through
  libx11-dev libxcb1-dev
  # fonts: the faces that stand in for the layout's families are listed in dist/font-packages
  fontconfig
  # the fonts the program draws from are chosen through fontconfig's library (vcl/fontset.cpp)
  libfontconfig-dev
)
mapfile -t fonts < <(grep '^[a-z0-9]' dist/font-packages)
run_packages+=("${fonts[@]}")

# The tests, benchmarks, fuzzing and package checks, on top of the above.
test_packages=(
  # tests, benchmarks, fuzzing, sanitizers; the C library's locale sources,
  # from which the build makes the locales the tests run in
  googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev locales
  # a real window without a desktop: trying it headless, screenshots, start-up
  # timing (and xcalc to time against, and a session bus as a desktop has)
  xvfb xauth xdotool x11-utils imagemagick libxdamage-dev x11-apps dbus-daemon
  # the shell tests' window probe clicks through XTEST
  libxcb-xtest0-dev
  # a desktop of several monitors under a window manager; a Wayland compositor
  # that runs headless
  openbox x11-xserver-utils weston
  # desktops that keep utility windows out of the taskbar and unfocused
  # (mutter, on Xvfb), and a compositor with its own stacking policy (sway;
  # jq reads its account of the windows)
  mutter sway jq
  # sway's screenshots, of an output of scale 2
  grim
  # more window managers the desktop tests place windows under
  icewm fluxbox
  # and Xfce's window manager (its settings server, xfconf, comes with it)
  xfwm4
  # and KDE's, kwin_x11, with its Breeze frames (without them it draws none)
  kwin-x11 kwin-style-breeze
  # the start-up benchmark against the installed fonts counts instructions under callgrind
  valgrind
  # the screen reader test: Debian's Orca, speech-dispatcher (its audio plugins,
  # libao among them, come with it) and the accessibility buses it listens on
  orca speech-dispatcher python3-pyatspi at-spi2-core
  # a real panel the desktop tests keep windows clear of, in place of their own dock
  tint2
  # installing: desktop entry and metainfo checks, .deb building and checking,
  # the manual page
  desktop-file-utils appstream dpkg-dev file lintian groff-base
)

packages=("${run_packages[@]}")
[ "${1:-}" = run ] || packages+=("${test_packages[@]}")
if [ "${1:-}" = cross ]; then
  packages+=(
    # Windows x86-64, run under Wine; 32-bit x86 Linux; s390x Linux, run under QEMU
    g++-mingw-w64-x86-64-posix wine wine64
    g++-i686-linux-gnu
    g++-s390x-linux-gnu qemu-user
  )
fi

# One look at dpkg's database for all of them (a package it has never heard
# of is left out of its answer, so is missing as well).
declare -A is_installed=()
while read -r status name; do
  [ "$status" != installed ] || is_installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null)
missing=()
for p in "${packages[@]}"; do
  [ -n "${is_installed[$p]:-}" ] || missing+=("$p")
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

purpose="building, running and testing"
[ "${1:-}" = run ] && purpose="building and running the calculator"
echo "setup: ${#missing[@]} of the ${#packages[@]} packages for $purpose are missing: ${missing[*]}"
# apt's own progress: a line a download and a line a step of dpkg, or on a
# terminal apt's progress bars.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
[ -t 1 ] && apt+=(-o Dpkg::Progress-Fancy=1)
installed() { dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }' | sort; }
before=$(installed)
if ! { echo "setup: reading the package lists (apt-get update)" &&
       "${sudo[@]}" "${apt[@]}" update &&
       echo "setup: downloading and installing them with what they depend on (apt-get install)" &&
       "${sudo[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; }; then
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
  echo "setup: rebuilding the font caches"
  "${sudo[@]}" fc-cache
fi
echo "setup: done"
