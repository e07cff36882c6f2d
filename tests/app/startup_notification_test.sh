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
here=$(dirname "$0")
# shellcheck source=harness.sh
. "$here/harness.sh"
require Xvfb
grep -qx 'StartupNotify=true' "$desktop_entry" || fail "the desktop entry lacks StartupNotify=true"
# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
# shellcheck source=../../scripts/layout.sh
. "$here/../../scripts/layout.sh"
read -r exit_x exit_y < <(ui_centre "$here/../../ui/prog6.ui" ExitButton) || fail "the layouts in ui/ could not be read"
scratch
on_failure() { [ -f "$scratch/seen" ] && { echo "seen:"; cat "$scratch/seen"; }; }
start_xvfb "$scratch/xvfb.log"
keep "$xvfb_pid"
start_probe
# Waits for a line matching the pattern among what was seen.
seen() { poll grep -q "$1" "$scratch/seen"; }

"$listener" >"$scratch/seen" 2>&1 &
keep $!
seen '^ready$' || fail "the listener did not start"

id="fraction-test-$$_TIME0"
DESKTOP_STARTUP_ID=$id "$program" >"$scratch/app.log" 2>&1 &
keep $!
calc=$(window '^Fraction Calculator ~') || fail "the calculator window did not appear"
seen "^message remove: ID=$id\$" || fail "no startup-notification \"remove\" message for ID=$id"

# The message follows the calculator window's mapping, and comes once.
calc_hex=$(printf '0x%x' "$calc")
map_line=$(grep -n "^map $calc_hex\$" "$scratch/seen" | head -n 1 | cut -d: -f1)
remove_line=$(grep -n "^message remove: ID=$id\$" "$scratch/seen" | head -n 1 | cut -d: -f1)
[ -n "$map_line" ] || fail "the calculator window ($calc_hex) was not seen mapped"
[ "$remove_line" -gt "$map_line" ] || fail "the \"remove\" message came before the calculator window was shown"
# Counted again once the program has shown a second window: a message sent
# twice, or late, has arrived by then.
click "$calc" "$exit_x" "$exit_y"                                  # EXIT
window '^Confirm Exit$' >/dev/null || fail "the exit box did not appear"
[ "$(grep -c '^message ' "$scratch/seen")" -eq 1 ] || fail "more than the one \"remove\" message"
pass
