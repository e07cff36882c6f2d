#!/usr/bin/env bash
# Without a graphical session, with a display that does not answer, or with
# a platform plugin that is not installed, the program says so plainly and
# ends with 1, instead of crashing inside the toolkit. Toolkit options on its
# command line change nothing, because it reads no command line.
#
#   no_display_test.sh PROGRAM
set -u
program=$1
passed=0
fail() { echo "FAIL: $*"; echo "output was: $output"; exit 1; }

# No session at all: the hint repeats the program as it was started.
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -platform offscreen 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "no session: exit code $status, expected 1"
grep -q "no graphical session" <<<"$output" || fail "no message about the missing graphical session"
grep -qF "xvfb-run -a $program" <<<"$output" || fail "the hint does not name the program as started ($program)"
passed=$((passed + 1))

# A display named that no server answers on.
display=:$((900 + RANDOM % 90))
while [ -e "/tmp/.X11-unix/X${display#:}" ]; do display=:$((900 + RANDOM % 90)); done
output=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "dead display: exit code $status, expected 1"
grep -qF "cannot open the display named in DISPLAY (\"$display\")" <<<"$output" ||
  fail "no plain message naming DISPLAY=$display"
grep -qi "platform plugin" <<<"$output" && fail "the toolkit's message about platform plugins came through"
passed=$((passed + 1))

# A platform plugin that is not installed: named as missing, not as a
# display that does not answer.
output=$(env QT_QPA_PLATFORM=nosuchplugin "$program" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "missing plugin: exit code $status, expected 1"
grep -qF 'the Qt platform plugin "nosuchplugin" that QT_QPA_PLATFORM ("nosuchplugin") asks for is not installed.' \
  <<<"$output" || fail "no plain message naming the missing plugin"
grep -q "no display server answers" <<<"$output" && fail "a missing plugin was reported as a display that does not answer"
passed=$((passed + 1))

# Wayland named, its compositor not there: the plugin is found, the display does not answer.
runtime=$(mktemp -d)
output=$(env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-such-compositor XDG_RUNTIME_DIR="$runtime" \
  "$program" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "dead Wayland display: exit code $status, expected 1"
grep -qF 'cannot open the display named in WAYLAND_DISPLAY ("no-such-compositor")' <<<"$output" ||
  fail "no plain message naming WAYLAND_DISPLAY"
rmdir "$runtime"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
