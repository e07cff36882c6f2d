#!/usr/bin/env bash
# --help and --version are answered on standard output, with exit code 0,
# without a graphical session; any other argument is not read, so without a
# session the program still says it has none.
#
#   information_options_test.sh PROGRAM VERSION
set -u
program=$1
version=$2
passed=0
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
output= errors=
on_failure() { echo "output was: $output"; echo "errors were: $errors"; }
scratch
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
  output=$(cat "$scratch/out")
  errors=$(cat "$scratch/err")
}

# arguments | what standard output is
cases=(
  "--version|version"
  "-v|version"
  "-version|version"
  "--help|help"
  "-h|help"
  "-help|help"
  "-platform offscreen --version|version"
  "--no-such-option --help|help"
)
for case in "${cases[@]}"; do
  IFS='|' read -r arguments answer <<<"$case"
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" -eq 0 ] || fail "$arguments: exit code $status, expected 0"
  [ -z "$errors" ] || fail "$arguments: wrote to standard error"
  if [ "$answer" = version ]; then
    [ "$output" = "fraction-calculator $version" ] || fail "$arguments: not \"fraction-calculator $version\""
  else
    grep -qxF "Usage: $program [options]" <<<"$output" || fail "$arguments: no usage line naming $program"
    grep -Eq '^ +-h, --help +[A-Z]' <<<"$output" || fail "$arguments: --help is not listed"
    grep -Eq '^ +-v, --version +[A-Z]' <<<"$output" || fail "$arguments: --version is not listed"
    grep -q 'not read' <<<"$output" || fail "$arguments: does not say that other arguments are not read"
  fi
  passed=$((passed + 1))
done

# Anything else is not read: toolkit options (one word of letters such as
# -reverse is not a row of one-letter options), words after "--", and
# unknown options, all leave the program needing its session.
for arguments in "-reverse" "-- --version" "--no-such-option" "-style fusion"; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" -eq 1 ] || fail "$arguments: exit code $status, expected 1 (no graphical session)"
  grep -q "no graphical session" <<<"$errors" || fail "$arguments: no message about the missing graphical session"
  [ -z "$output" ] || fail "$arguments: wrote to standard output"
  passed=$((passed + 1))
done
pass "$passed"
