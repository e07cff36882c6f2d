#!/usr/bin/env bash
# Start-up of the calculator against a bare Qt 6 window, the same window with
# one caption, and xcalc when it is installed, on a private Xvfb display with
# no window manager: the time from launch to the first mapped window, to the
# first drawing into it, and resident memory once drawn. Runs alternate round
# by round in one session; the table shows medians and the calculator's
# ratios to the window with one caption.
#
# Every program finds a session bus running, as on a desktop: Qt's
# accessibility bridge connects to it while a window is built. With no bus it
# would start one through dbus-launch where that is installed, or give up at
# once where it is not, and the figures would depend on which.
#
#   bash bench/startup.sh [BUILD_DIR [NAME=COMMAND...]]      RUNS=15 by default
#
# Each NAME=COMMAND is timed too, in the same rounds, as a row of its own:
# a calculator built another way, or started with another environment
# ("before=../before/build/app/fraction-calculator"). COMMAND is started as
# given, without a search of PATH.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=startup/common.sh
. "$(dirname "$0")/startup/common.sh"
start_bench "$@"
shift $(($# > 0 ? 1 : 0))
runs=${RUNS:-15}
start_display_and_scratch

names=(calculator bare caption)
commands=("$build/app/fraction-calculator" "$build/bench/bare_window" "$build/bench/bare_window caption")
if command -v xcalc >/dev/null; then
  names+=(xcalc)
  commands+=("$(command -v xcalc)")
fi
add_variants "$@"

for ((round = 0; round < runs; round++)); do
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086 # a command and its arguments
    "$probe" ${commands[$i]} >>"$scratch/${names[$i]}"
  done
done

column() { awk -v c="$2" '{ print $c }' "$scratch/$1" | median; }
label() {
  case $1 in
    calculator) echo "fraction-calculator" ;;
    bare) echo "bare Qt 6 window" ;;
    caption) echo "Qt 6 window with one caption" ;;
    xcalc) echo "xcalc" ;;
    *) echo "$1" ;;
  esac
}

echo "Medians of $runs runs each, alternating, on a private Xvfb display with no window manager and a private session bus."
echo
printf '| %-30s | %10s | %16s | %14s |\n' program "map (ms)" "first paint (ms)" "resident (KiB)"
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..32})" "$(printf -- '-%.0s' {1..12})" \
  "$(printf -- '-%.0s' {1..18})" "$(printf -- '-%.0s' {1..16})"
for name in "${names[@]}"; do
  printf '| %-30s | %10s | %16s | %14s |\n' "$(label "$name")" "$(column "$name" 1)" "$(column "$name" 2)" \
    "$(column "$name" 3)"
done
awk -v m="$(column calculator 1)" -v M="$(column caption 1)" -v p="$(column calculator 2)" \
    -v P="$(column caption 2)" -v r="$(column calculator 3)" -v R="$(column caption 3)" 'BEGIN {
  printf "| %-30s | %9.2fx | %15.2fx | %13.2fx |\n", "calculator / one caption", m / M, p / P, r / R
}'
echo
echo "Goals: first paint within 1.25x and memory within 1.20x of the window with one caption."
if [[ " ${names[*]} " == *" xcalc "* ]]; then
  awk -v p="$(column calculator 2)" -v x="$(column xcalc 2)" 'BEGIN {
    printf "First paint %s xcalc: %.1f ms against %.1f ms.\n", (p < x ? "ahead of" : "behind"), p, x }'
fi
