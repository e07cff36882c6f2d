#!/usr/bin/env bash
# How the program starts, or says plainly why it cannot, for each way a
# session names its displays: QT_QPA_PLATFORM unset, "xcb" or "wayland";
# WAYLAND_DISPLAY and DISPLAY each naming a display that works, one that does
# not answer, or unset. A start that fails names only the displays Qt tried,
# each with why it could not be opened, and ends with 1; it does not crash
# inside the toolkit, and it leaves the font caches as they were, neither
# locked nor half written, even when they are stale. A platform plugin that is
# not installed is named as missing. Toolkit options on the command line
# change nothing, because the program reads no command line.
#
#   no_display_test.sh PROGRAM
set -u
program=$1
name=fraction-calculator  # the name the program's messages start with
here=$(dirname "$0")
# shellcheck source=harness.sh
. "$here/harness.sh"
require Xvfb xauth weston fc-cache fc-list
scratch
runtime=$scratch/runtime
mkdir -m 700 "$runtime"
output=
on_failure() { echo "output was:"; echo "$output"; }
passed=0

# ---- the displays

# An X display that works, one that refuses clients without its cookie, and
# one where no server runs.
# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
start_xvfb "$scratch/xvfb.log"
keep "$xvfb_pid"
start_probe  # on the display that works
x_works=$DISPLAY
unset DISPLAY
xauth -q -f "$scratch/cookies" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
exec 3< <(Xvfb -displayfd 1 -auth "$scratch/cookies" -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ refusing_pid <&3
read -r refusing_number <&3
exec 3<&-
keep "$refusing_pid"
x_refuses=:$refusing_number
x_none=:$((900 + RANDOM % 90))
while [ -e "/tmp/.X11-unix/X${x_none#:}" ]; do x_none=:$((900 + RANDOM % 90)); done

# A Wayland compositor that works, a socket left by one that has gone, and a
# name with no socket at all.
start_weston() {
  weston --backend=headless-backend.so --socket="$1" --idle-time=0 --no-config >"$scratch/$1.log" 2>&1 &
  weston_pid=$!
  keep "$weston_pid"
  local started
  started=$(poll made_socket "$1") && [ "$started" != gone ] && return 0
  output=$(cat "$scratch/$1.log")
  fail "weston did not start"
}
# Its socket once it has made it, or "gone" once it has ended.
made_socket() {
  [ -S "$runtime/$1" ] && return 0
  kill -0 "$weston_pid" 2>/dev/null || { echo gone; return 0; }
  return 1
}
export XDG_RUNTIME_DIR=$runtime
start_weston wl-works
start_weston wl-gone
kill -9 "$weston_pid"
wait "$weston_pid" 2>/dev/null
[ -S "$runtime/wl-gone" ] || { echo "FAIL: the stopped compositor left no socket"; exit 1; }

# ---- a stale font cache

# A font configuration of its own: one font, and a cache that no longer
# matches its folder, as after a font package changed the folder. Whoever
# reads the fonts rewrites that cache; a start that ends before it has a
# window must not end while that writing goes on, or it leaves the cache
# locked (for ten minutes no program rewrites it) or half written. Every
# failed start below begins from this stale cache.
fonts=$scratch/fonts
mkdir -p "$fonts/faces" "$fonts/cache"
ln -s "$(fc-list -f '%{file}\n' | head -n 1)" "$fonts/faces/"
cat >"$fonts/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$fonts/faces</dir>
  <cachedir>$fonts/cache</cachedir>
</fontconfig>
EOF
FONTCONFIG_FILE=$fonts/fonts.conf fc-cache
touch -d 2000-01-01 "$fonts/faces"
cp -a "$fonts/cache" "$fonts/cache-before"

# ---- the table

# The lines a failed start prints, by key.
line() {
  case $1 in
    session) echo "$name: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)." ;;
    x-none) echo "$name: cannot open the X display named in DISPLAY (\"$x_none\"): no X server answers there." ;;
    x-refuses)
      echo "$name: cannot open the X display named in DISPLAY (\"$x_refuses\"): the X server there refused the connection." ;;
    x-unset) echo "$name: cannot open an X display: DISPLAY is not set." ;;
    wl-none)
      echo "$name: cannot open the Wayland display named in WAYLAND_DISPLAY (\"wl-none\"): no compositor socket exists at $runtime/wl-none." ;;
    wl-gone)
      echo "$name: cannot open the Wayland display named in WAYLAND_DISPLAY (\"wl-gone\"): no compositor answers at $runtime/wl-gone." ;;
    wl-unset)
      echo "$name: cannot open the default Wayland display (\"wayland-0\", as WAYLAND_DISPLAY is not set): no compositor socket exists at $runtime/wayland-0." ;;
  esac
}

# Where the program started as PID has shown its window ("wayland" or
# "x11"), once it has; nothing once it has ended without one.
shown_on() {
  grep -q 'get_toplevel' "$scratch/run.log" && { echo wayland; return 0; }
  shows_window "$1" && { echo x11; return 0; }
  ! kill -0 "$1" 2>/dev/null
}

# row PLATFORM WAYLAND X EXPECTED...
#   PLATFORM  - (unset), xcb or wayland
#   WAYLAND   works, gone (a socket nobody answers on), none (no socket) or -
#   X         works, refuses, none or -
#   EXPECTED  "x11" or "wayland", where the window must appear; else the
#             keys of the lines printed, in their order, and exit code 1,
#             with the stale font cache neither locked nor half written
row() {
  local platform=$1 wayland=$2 x=$3
  shift 3
  local setting=(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DISPLAY XAUTHORITY="$scratch/no-cookies")
  [ "$platform" != - ] && setting+=(QT_QPA_PLATFORM="$platform")
  [ "$wayland" != - ] && setting+=(WAYLAND_DISPLAY="wl-$wayland")
  case $x in
    works) setting+=(DISPLAY="$x_works") ;;
    refuses) setting+=(DISPLAY="$x_refuses") ;;
    none) setting+=(DISPLAY="$x_none") ;;
  esac
  local case="QT_QPA_PLATFORM=$platform WAYLAND_DISPLAY=$wayland DISPLAY=$x"
  if [ "$1" = x11 ] || [ "$1" = wayland ]; then
    # Emptied here first: the started program's own redirection comes when
    # it runs, and on a busy machine the first look came before that and saw
    # the run before's window.
    : >"$scratch/run.log"
    "${setting[@]}" WAYLAND_DEBUG=client "$program" >"$scratch/run.log" 2>&1 &
    app_pid=$!
    local on
    on=$(poll shown_on "$app_pid")
    output=$(cat "$scratch/run.log")
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    [ "$on" = "$1" ] || fail "$case: expected a window under ${1/x11/X11}, got ${on:-none}"
    grep -q "^$name: " <<<"$output" && fail "$case: a start that worked printed a start-up message"
  else
    rm -rf "$fonts/cache"
    cp -a "$fonts/cache-before" "$fonts/cache"
    output=$("${setting[@]}" FONTCONFIG_FILE="$fonts/fonts.conf" timeout 120 "$program" 2>&1)
    local status=$?
    [ "$status" -eq 1 ] || fail "$case: exit code $status, expected 1"
    local expected=() key
    for key in "$@"; do expected+=("$(line "$key")"); done
    [ "$(grep "^$name: " <<<"$output")" = "$(printf '%s\n' "${expected[@]}")" ] ||
      fail "$case: expected exactly these lines:$(printf '\n  %s' "${expected[@]}")"
    grep -qi "platform plugin" <<<"$output" && fail "$case: the toolkit's message about platform plugins came through"
    local leftovers
    leftovers=$(find "$fonts/cache" -name '*.LCK' -o -name '*.NEW' -o -name '*TMP*')
    [ -z "$leftovers" ] || fail "$case: fontconfig's lock or temporary files were left behind: $leftovers"
    # Qt's Wayland plugin reads the fonts before it connects, and is done
    # with them before the program ends; nothing else reads them.
    if [[ " $* " != *" wl-"* ]]; then
      diff -r "$fonts/cache-before" "$fonts/cache" >/dev/null || fail "$case: the font cache was rewritten"
    fi
  fi
  passed=$((passed + 1))
}

# QT_QPA_PLATFORM unset: Qt tries Wayland first where WAYLAND_DISPLAY is set,
# then X11.
row - works works wayland
row - works none wayland
row - works - wayland
row - none works x11
row - none none wl-none x-none
row - none - wl-none
row - gone none wl-gone x-none
row - - works x11
row - - none x-none
row - - refuses x-refuses
row - - - session
# X11 asked for: WAYLAND_DISPLAY plays no part.
for wayland in works none -; do
  row xcb "$wayland" works x11
  row xcb "$wayland" none x-none
  row xcb "$wayland" - x-unset
done
# Wayland asked for: DISPLAY plays no part.
for x in works none -; do
  row wayland works "$x" wayland
  row wayland none "$x" wl-none
  row wayland - "$x" wl-unset
done
row wayland gone works wl-gone

# No session at all, and a toolkit option that must change nothing: the hint
# repeats the program as it was started.
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -platform offscreen 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "no session: exit code $status, expected 1"
grep -qF "$(line session)" <<<"$output" || fail "no session: no message about the missing graphical session"
grep -qF "xvfb-run -a $program" <<<"$output" || fail "the hint does not name the program as started ($program)"
passed=$((passed + 1))

# A platform plugin that is not installed: named as missing, not as a
# display that does not answer.
output=$(env QT_QPA_PLATFORM=nosuchplugin "$program" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "missing plugin: exit code $status, expected 1"
[ "$(grep "^$name: " <<<"$output")" = \
  "$name: the Qt platform plugin \"nosuchplugin\" that QT_QPA_PLATFORM (\"nosuchplugin\") asks for is not installed." ] ||
  fail "missing plugin: expected only the line naming the missing plugin"
passed=$((passed + 1))

pass "$passed"
