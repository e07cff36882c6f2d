#!/usr/bin/env bash
# What a broken session does to the start: a session bus that takes the
# connection and never answers, named in DBUS_SESSION_BUS_ADDRESS or found in
# the runtime folder, costs the program its screen-reader support and one
# line on standard error, not its window; a bus that answers is used, and
# nothing is said. XDG_RUNTIME_DIR naming a folder that does not exist, or
# no runtime folder at all, opens the window without making a folder: not
# the one named, not the toolkit's own in the temporary folder, and not one
# at the root of the file system when TMPDIR names a folder that does not
# exist.
#
#   session_test.sh PROGRAM SILENT_BUS
set -u
program=$1
silent_bus=$2
name=fraction-calculator  # the name the program's messages start with
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
require Xvfb dbus-daemon dbus-send
scratch
output=
on_failure() { echo "output was:"; echo "$output"; }
passed=0

# shellcheck source=../../scripts/xvfb.sh
. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$scratch/xvfb.log"
keep "$xvfb_pid"
start_probe

# A bus that answers, and two that never do: one named by its address, one
# as the "bus" socket of a runtime folder.
dbus-daemon --session --nofork --address="unix:path=$scratch/answering" >/dev/null 2>&1 &
keep $!
runtime=$scratch/runtime
mkdir -m 700 "$runtime"
"$silent_bus" "$scratch/silent" >"$scratch/silent.log" &
keep $!
"$silent_bus" "$runtime/bus" >"$scratch/runtime-bus.log" &
keep $!
buses_ready() { [ -S "$scratch/answering" ] && grep -q ready "$scratch/silent.log" && grep -q ready "$scratch/runtime-bus.log"; }
poll buses_ready
[ -S "$scratch/answering" ] || fail "dbus-daemon did not start"
answering=unix:path=$scratch/answering

# Starts the program with the environment given (on top of the X display and
# nothing else of the session's), waits for its window, and keeps what it
# printed in $output. Leaves it running as $app_pid.
start() {
  env -i PATH="$PATH" HOME="$HOME" DISPLAY="$DISPLAY" "$@" "$program" >"$scratch/run.log" 2>&1 &
  app_pid=$!
  keep "$app_pid"
  local shown
  shown=$(poll shown_or_ended "$app_pid")
  output=$(cat "$scratch/run.log")
  [ "$shown" = shown ] || fail "$*: the window did not open"
}
# "shown" once the program started as PID shows a window, nothing once it
# has ended without one.
shown_or_ended() {
  shows_window "$1" && { echo shown; return 0; }
  ! running "$1"
}
stop() { end "$app_pid"; }
# The lines the program printed.
said() { grep "^$name: " <<<"$output"; }
# How many connections the answering bus has, itself and the one asking included.
connections() {
  DBUS_SESSION_BUS_ADDRESS=$answering dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.ListNames | grep -c '":1\.'
}

# ---- the session bus

# A bus that answers is used, and the program says nothing about it.
before=$(connections)
start DBUS_SESSION_BUS_ADDRESS="$answering" XDG_RUNTIME_DIR="$runtime"
[ -z "$(said)" ] || fail "an answering bus: the program said something"
more_connections() { [ "$(connections)" -gt "$before" ]; }
poll more_connections || fail "an answering bus: the program is not connected to it"
stop
passed=$((passed + 1))

# bus_row WHAT ENVIRONMENT... : a silent bus, named so, is said once and left out.
bus_row() {
  local what=$1
  shift
  start "$@"
  [ "$(said)" = "$name: the session bus at $what does not answer; the program starts without it, so screen readers are not told of its windows." ] ||
    fail "$*: expected one line about the silent bus at $what"
  stop
  passed=$((passed + 1))
}
bus_row "unix:path=$scratch/silent" DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/silent" XDG_RUNTIME_DIR="$runtime"
# The toolkit tries the entries of an address in turn: one nobody listens on
# comes first here.
bus_row "unix:path=$scratch/silent" DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/nobody;unix:path=$scratch/silent" \
  XDG_RUNTIME_DIR="$runtime"
bus_row "unix:path=$runtime/bus" XDG_RUNTIME_DIR="$runtime"

# ---- the runtime folder

# runtime_row EXPECTED ENVIRONMENT... : the window opens, the program says
# EXPECTED (nothing for "-"), and no folder is made in $scratch.
runtime_row() {
  local expected=$1
  shift
  find "$scratch" -type d | sort >"$scratch/folders-before"
  start DBUS_SESSION_BUS_ADDRESS="$answering" "$@"
  stop
  find "$scratch" -type d | sort >"$scratch/folders-after"
  local made
  made=$(comm -13 "$scratch/folders-before" "$scratch/folders-after")
  [ -z "$made" ] || fail "$*: folders were made: $made"
  if [ "$expected" = - ]; then
    [ -z "$(said)" ] || fail "$*: the program said something"
  else
    [ "$(said)" = "$name: $expected." ] || fail "$*: expected \"$name: $expected.\""
  fi
  grep -q "QStandardPaths" <<<"$output" && [ "$expected" != - ] &&
    fail "$*: the toolkit's own words about the runtime folder came through beside the program's"
  passed=$((passed + 1))
}
mkdir "$scratch/tmp"
mkdir -m 755 "$scratch/open-runtime"
runtime_row - XDG_RUNTIME_DIR="$runtime" TMPDIR="$scratch/tmp"
runtime_row "XDG_RUNTIME_DIR names a folder that does not exist (\"$scratch/missing\"); the toolkit starts without a runtime folder" \
  XDG_RUNTIME_DIR="$scratch/missing" TMPDIR="$scratch/tmp"
runtime_row "XDG_RUNTIME_DIR is not set; the toolkit starts without a runtime folder" TMPDIR="$scratch/tmp"
runtime_row "XDG_RUNTIME_DIR names \"$scratch/open-runtime\", which is not a folder of this user's alone; the toolkit starts without a runtime folder" \
  XDG_RUNTIME_DIR="$scratch/open-runtime" TMPDIR="$scratch/tmp"
# The toolkit's own folder, where one was made before, is used as it is.
mkdir -m 700 "$scratch/tmp/runtime-$(id -un)"
runtime_row "XDG_RUNTIME_DIR names a folder that does not exist (\"$scratch/missing\"); the toolkit uses $scratch/tmp/runtime-$(id -un) instead" \
  XDG_RUNTIME_DIR="$scratch/missing" TMPDIR="$scratch/tmp"
rmdir "$scratch/tmp/runtime-$(id -un)"

# A temporary folder that does not exist: the toolkit would have made its
# runtime folder at the root of the file system (where root may write).
at_root=/runtime-$(id -un)
if [ -e "$at_root" ]; then
  echo "($at_root exists already: the case of a TMPDIR that does not exist is left out)"
else
  start DBUS_SESSION_BUS_ADDRESS="$answering" TMPDIR="$scratch/no/tmp"
  stop
  if [ -e "$at_root" ]; then
    rmdir "$at_root"
    fail "TMPDIR naming a folder that does not exist: $at_root was made"
  fi
  [ "$(said)" = "$name: XDG_RUNTIME_DIR is not set; the toolkit starts without a runtime folder." ] ||
    fail "TMPDIR naming a folder that does not exist: expected one line about the runtime folder"
  passed=$((passed + 1))
fi

pass "$passed"
