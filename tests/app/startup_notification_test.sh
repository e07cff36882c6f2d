#!/usr/bin/env bash
# Started by a launcher that follows the desktop entry's StartupNotify=true,
# the program is given DESKTOP_STARTUP_ID; the launcher's busy cursor and
# "starting" entry last until the program sends the protocol's "remove"
# message with that id. That must come once the calculator window is shown,
# and only then.
#
#   startup_notification_test.sh PROGRAM DESKTOP_ENTRY STARTUP_MESSAGES
set -u
program=$1
desktop_entry=$2
listener=$3
fail() { echo "FAIL: $*"; [ -f "$scratch/seen" ] && { echo "seen:"; cat "$scratch/seen"; }; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
grep -qx 'StartupNotify=true' "$desktop_entry" || { echo "FAIL: the desktop entry lacks StartupNotify=true"; exit 1; }
scratch=$(mktemp -d)
# shellcheck source=../../scripts/xvfb.sh
. "$(dirname "$0")/../../scripts/xvfb.sh"
# shellcheck source=../../scripts/layout.sh
. "$(dirname "$0")/../../scripts/layout.sh"
ui=$(dirname "$0")/../../ui
read -r exit_x exit_y < <(ui_centre "$ui/prog6.ui" ExitButton) || { echo "FAIL: the layouts in ui/ could not be read"; exit 1; }
start_xvfb "$scratch/xvfb.log"
app_pid=
listener_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
# Waits up to 30 s for a line matching the pattern among what was seen.
seen() {
  for _ in $(seq 600); do
    grep -q "$1" "$scratch/seen" && return 0
    sleep 0.05
  done
  return 1
}

"$listener" >"$scratch/seen" 2>&1 &
listener_pid=$!
seen '^ready$' || fail "the listener did not start"

id="fraction-test-$$_TIME0"
DESKTOP_STARTUP_ID=$id "$program" >"$scratch/app.log" 2>&1 &
app_pid=$!
calc=$(timeout 30 xdotool search --sync --onlyvisible --name '^Fraction Calculator ~' | head -n 1)
[ -n "$calc" ] || fail "the calculator window did not appear"
seen "^message remove: ID=$id\$" || fail "no startup-notification \"remove\" message for ID=$id"

# The message follows the calculator window's mapping, and comes once.
calc_hex=$(printf '0x%x' "$calc")
map_line=$(grep -n "^map $calc_hex\$" "$scratch/seen" | head -n 1 | cut -d: -f1)
remove_line=$(grep -n "^message remove: ID=$id\$" "$scratch/seen" | head -n 1 | cut -d: -f1)
[ -n "$map_line" ] || fail "the calculator window ($calc_hex) was not seen mapped"
[ "$remove_line" -gt "$map_line" ] || fail "the \"remove\" message came before the calculator window was shown"
# Counted again once the program has shown a second window: a message sent
# twice, or late, has arrived by then.
xdotool mousemove --window "$calc" "$exit_x" "$exit_y" click 1    # EXIT
timeout 30 xdotool search --sync --onlyvisible --name '^Confirm Exit$' >/dev/null || fail "the exit box did not appear"
[ "$(grep -c '^message ' "$scratch/seen")" -eq 1 ] || fail "more than the one \"remove\" message"
echo "1 passed, 0 failed"
