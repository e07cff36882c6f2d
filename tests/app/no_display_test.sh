#!/usr/bin/env bash
# Without a graphical session the program says so and stops, instead of
# crashing inside the toolkit; toolkit options on its command line change
# nothing, because it reads no command line.
set -u
program=$1
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -platform offscreen 2>&1)
status=$?
fail() { echo "FAIL: $*"; echo "output was: $output"; exit 1; }
[ "$status" -eq 1 ] || fail "exit code $status, expected 1"
grep -q "no graphical session" <<<"$output" || fail "no message about the missing graphical session"
grep -q "xvfb-run" <<<"$output" || fail "the message does not name xvfb-run"
echo "1 passed, 0 failed"
