#!/usr/bin/env bash
# The calculator under Debian's screen reader, Orca, with speech-dispatcher,
# driven by the keyboard alone as a blind person drives it: what Orca says
# after each key is read from Orca's own log of its speech ("SPEECH OUTPUT:
# ...", tests/app/orca_under_test.py).
#
#   screen_reader_test.sh PROGRAM
#
# Everything runs privately, since others may run Xvfb, tests and Orca on the
# same machine: an Xvfb display of its own under openbox, a session bus (and
# the accessibility bus it starts), a speech-dispatcher whose audio goes to
# libao's null output, and a HOME and XDG folders of their own. Every process
# the run starts carries a mark in its environment, by which the clean-up
# finds the ones the buses started too, and ends each by its PID.
#
# Each key waits for what it must make Orca say (harness.sh says how long);
# Orca drops what a key said when the next one comes first, so keys are not
# sent ahead.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # Orca's modules are the system Python's
# shellcheck source=harness.sh
. "$here/harness.sh"
require Xvfb xdotool openbox dbus-daemon speech-dispatcher "$python"
"$python" -c 'import orca, pyatspi, speechd' 2>/dev/null ||
  fail "orca, python3-pyatspi or python3-speechd is missing (scripts/setup.sh installs them)"
[ -e /usr/lib/speech-dispatcher-modules/sd_generic ] || fail "speech-dispatcher's generic module is missing"

scratch
mark="FRACTION_SCREEN_READER_RUN=$scratch"
log=$scratch/orca.log  # Orca's log of what it said, which the failure report reads too
export "$mark"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
export XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# English messages and the full stop as decimal separator; settings kept in
# memory rather than in a settings service.
export LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE= GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS WAYLAND_DISPLAY SESSION_MANAGER
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
# shellcheck source=../../scripts/window_manager.sh
. "$here/../../scripts/window_manager.sh"

ours() {
  # Processes of this run that are still there, by the mark in their
  # environment: this script and the shell that runs this function aside.
  local dir variables variable
  for dir in /proc/[0-9]*; do
    [ "${dir#/proc/}" = "$$" ] || [ "${dir#/proc/}" = "$BASHPID" ] && continue
    variables=()
    { mapfile -t -d '' variables <"$dir/environ"; } 2>/dev/null
    for variable in "${variables[@]}"; do
      [ "$variable" != "$mark" ] || { echo "${dir#/proc/}"; break; }
    done
  done
}
# What the buses started (the accessibility bus and its registry,
# speech-dispatcher's module) ends with their buses, or here, after every
# process this script started itself has been ended.
end_ours() {
  # shellcheck disable=SC2046 # a PID a word
  end $(ours)
}
at_exit end_ours
trap 'exit 1' INT TERM
on_failure() {
  echo "--- what Orca said last:"
  said_since 0 | tail -n 25
  echo "--- the program's output:"
  grep -v keyEventError "$scratch/app.log" 2>/dev/null | tail -n 80
}

start_xvfb "$scratch/xvfb.log"
keep "$xvfb_pid"
start_probe
at_exit stop_window_manager
start_window_manager openbox "$scratch/wm.log" || fail "openbox did not start"

dbus-daemon --session --nofork --nopidfile --address="unix:path=$scratch/bus" >"$scratch/bus.log" 2>&1 &
keep $!
poll test -S "$scratch/bus" || fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/bus"

# speech-dispatcher speaks through its generic module, which hands the text
# to a command that does nothing, and plays what it gets through libao's null
# output; it starts only here, never by itself.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
AudioOutputMethod "libao"
DisableAutoSpawn
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/silent.conf" <<'EOF'
GenericExecuteSynth "true"
AddVoice "en" "MALE1" "silent"
EOF
printf 'default_driver=null\n' >"$HOME/.libao"
speechd_socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
speech-dispatcher --run-single --timeout 0 --communication-method unix_socket --socket-path "$speechd_socket" \
  --config-dir "$XDG_CONFIG_HOME/speech-dispatcher" --log-dir "$scratch" >"$scratch/speechd.log" 2>&1 &
keep $!
poll test -S "$speechd_socket" || fail "speech-dispatcher did not start: $(tail -n 5 "$scratch/speechd.log")"
export SPEECHD_ADDRESS="unix_socket:$speechd_socket"

# Read from here as Orca writes it (Orca empties it as it starts).
: >"$log"
exec {log_fd}<"$log"
"$python" "$here/orca_under_test.py" "$log" "$TEST_WAIT" >"$scratch/orca.out" 2>&1 &
orca_pid=$!
keep "$orca_pid"

# What Orca has said, read from its log as it grows (in this shell, without
# a program started for each look): utterances[i], said on line
# utterance_lines[i] of the log. Orca writes each as
# TIME - SPEECH OUTPUT: 'UTTERANCE', for a key then the voice it asks for.
utterances=() utterance_lines=() log_lines=0 log_rest=
catch_up() {
  local line said=
  while IFS= read -r line <&"$log_fd"; do
    line=$log_rest$line log_rest=
    log_lines=$((log_lines + 1))
    [[ $line == *" - SPEECH OUTPUT: '"* ]] || continue
    if [[ $line =~ ^[0-9:.]*\ -\ SPEECH\ OUTPUT:\ \'(.*)\'\ *\{[^{}]*\}$ ]]; then
      said=${BASH_REMATCH[1]}
    elif [[ $line =~ ^[0-9:.]*\ -\ SPEECH\ OUTPUT:\ \'(.*)\'$ ]]; then
      said=${BASH_REMATCH[1]}
    else
      continue
    fi
    utterances+=("$said")
    utterance_lines+=("$log_lines")
  done
  # A line Orca is still writing waits for its end.
  log_rest+=$line
}
# What Orca has said after line FROM of its log, an utterance a line, each
# after PREFIX when given.
said_since() {
  local i
  catch_up
  for i in "${!utterances[@]}"; do
    [ "${utterance_lines[i]}" -le "$1" ] || printf '%s%s\n' "${2:-}" "${utterances[i]}"
  done
}
# Whether Orca has said something containing TEXT after line FROM.
said_after() {
  local i
  for ((i = ${#utterances[@]} - 1; i >= 0 && utterance_lines[i] > $1; i--)); do
    [[ ${utterances[i]} == *"$2"* ]] && return 0
  done
  return 1
}
# The first of the texts given that Orca has not said since the last step.
unsaid() {
  local text
  catch_up
  for text in "$@"; do
    said_after "$heard_from" "$text" || { printf '%s\n' "$text"; return 0; }
  done
  return 1
}
# Succeeds once Orca has said each of the texts given since the last step,
# or has ended (orca_ended set). (Polled in this shell: what it reads of the
# log stays read.)
heard() {
  unsaid "$@" >/dev/null || return 0
  running "$orca_pid" && return 1
  orca_ended=1
}
# Waits until Orca has said something that contains each of the texts given,
# since the last step; prints what it said meanwhile.
heard_from=0
hear() {
  orca_ended=
  poll heard "$@" ||
    fail "Orca did not say \"$(unsaid "$@")\" within ${TEST_WAIT}s; it said: $(said_since "$heard_from")"
  [ -z "$orca_ended" ] || fail "Orca ended: $(tail -n 5 "$scratch/orca.out") $(grep -m 1 TIMEOUT "$log")"
  catch_up
  heard_from=$log_lines
  said_since "$step_from" "    "
}
# One step: the keys, then what Orca must say for them.
step_from=0
step() {
  local keys=$1
  shift
  echo "  $keys"
  catch_up
  step_from=$log_lines
  heard_from=$step_from
  xdotool_do "key $keys"
  hear "$@"
}
# Typing echoes each character; the program has it in order before the next
# key, and the typing is over before the next step begins.
type_text() {
  echo "  (types $1)"
  xdotool_do "type --delay 50 $1"
  typed
}
# Orca says nothing that has `text` in it during the step just taken.
not_said() {
  catch_up
  said_after "$step_from" "$1" && fail "Orca said \"$1\" where it should not have"
  return 0
}

# One xdotool for all the keys.
start_xdotool
# Waits until xdotool has done every command given so far.
typed() {
  xdotool_done || fail "xdotool did not answer within ${TEST_WAIT}s: $(cat "$scratch/xdotool.log")"
}

hear "Screen reader on"
echo "Orca is on."
# Under AddressSanitizer, the stacks of the toolkit's own allocations are
# whole only when unwound the slow way (Qt is built without frame pointers),
# and .ci/lsan.supp needs them whole to tell Qt's own leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" "$program" >"$scratch/app.log" 2>&1 &
app_pid=$!
keep "$app_pid"
echo "started the calculator:"
hear "Fraction Calculator ~ Created by Quenlor Zentherby" "Addition push button"

a="Hey person!  You must be a beginner!  In order to compute two fractions, you MUST put in values!"
b="Captain Varnok peers at you with pronounced irritation!  'Put a value in the left box, Ensign!'"
d="RESULT IS DISPLAYED ABOVE!  Thank you for using Quenlor's Fraction Calculator!"

echo "an operation with both boxes empty:"
step space "$a"
echo "to the left box and the right box, typing 3/4 and 1/2, and back:"
step Tab "Subtraction push button"
step Tab "Multiplication push button"
step Tab "Division push button"
step Tab "Left Fraction: text"
type_text 3/4
step Tab "Right Fraction: text"
type_text 1/2
# The whole value is what is heard last as a box gets the focus.
step shift+Tab "Left Fraction: text" "3/4 selected"
step shift+Tab "Division push button"
step shift+Tab "Multiplication push button"
step shift+Tab "Subtraction push button"
step shift+Tab "Addition push button"
echo "Addition, twice:"
step space "$d" "5 / 4, 1.25"
step space "$d" "5 / 4, 1.25"
echo "Subtraction:"
step Tab "Subtraction push button"
step space "$d" "1 / 4, 0.25"
echo "CLEAR (the status line keeps its message):"
step shift+Tab "Addition push button"
step shift+Tab "CLEAR push button"
step space "$d"
not_said "1 / 4"
echo "the left box empty (CLEAR emptied both), the right one 1/2:"
step Tab "Addition push button"
for button in Subtraction Multiplication Division; do step Tab "$button push button"; done
step Tab "Left Fraction: text"
step Tab "Right Fraction: text"
type_text 1/2
step shift+Tab "Left Fraction: text"
for button in Division Multiplication Subtraction Addition; do step shift+Tab "$button push button"; done
step space "$b"
echo "a refused text, 5/ in the left box: its error box, then the focus back in the box, its text selected:"
for button in Subtraction Multiplication Division; do step Tab "$button push button"; done
step Tab "Left Fraction: text"
type_text 5/
for button in Division Multiplication Subtraction Addition; do step shift+Tab "$button push button"; done
step space "Left Fraction: '5/' is not a fraction"
step Return "Left Fraction: text" "5/ selected"
echo "an overflow, 2147483647 + 1: its error box, then the focus where it was:"
type_text 2147483647
step Tab "Right Fraction: text" "1/2 selected"
type_text 1
step shift+Tab "Left Fraction: text" "2147483647 selected"
for button in Division Multiplication Subtraction Addition; do step shift+Tab "$button push button"; done
step space "overflow"
step Return "Addition push button"
not_said "Fraction: text"
echo "EXIT: the box, its question, and Escape:"
step shift+Tab "CLEAR push button"
step shift+Tab "(Answer in Decimal) text"
step shift+Tab "EXIT push button"
step space "Confirm Exit dialog" "Are you Sure?" "YES push button"
step Escape "EXIT push button"
echo "the author window, its text, and Escape:"
step shift+Tab "About Me! push button"
step space "You have reached the secret screen of the Author!" "Quenlor   Zentherby Enjoying the unique experience" \
  "* Loves his family without measure. ((( Fraction Calculator finished on November 19th, 1998 )))" "Fizzle push button"
step Escape "Fraction Calculator ~ Created by Quenlor Zentherby" "About Me! push button"
echo "EXIT and YES end the program:"
step Tab "EXIT push button"
step space "YES push button"
echo "  Return"
xdotool_do "key Return"
ended "$app_pid" || fail "YES did not end the program"
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
echo "PASS"
