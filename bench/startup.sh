#!/usr/bin/env bash
# Start-up of the calculator against a bare Qt 6 window built in the same
# tree: time from launch to the first mapped window and resident memory once
# it is shown, medians of 10 runs each, on a private Xvfb display.
#
#   bash bench/startup.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
runs=${RUNS:-10}
probe="$build/bench/startup_probe"
for f in "$probe" "$build/bench/bare_window" "$build/app/fraction-calculator"; do
  [ -x "$f" ] || { echo "startup.sh: $f is missing; build the project first" >&2; exit 1; }
done

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r display_number <&3
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=":$display_number"
unset QT_QPA_PLATFORM

read -r bare_ms bare_kb < <("$probe" "$runs" "$build/bench/bare_window")
read -r text_ms text_kb < <("$probe" "$runs" "$build/bench/bare_window" caption)
read -r calc_ms calc_kb < <("$probe" "$runs" "$build/app/fraction-calculator")
row() { printf '%-30s %12s %14s\n' "$@"; }
row "program" "start (ms)" "resident (KiB)"
row "bare Qt 6 window" "$bare_ms" "$bare_kb"
row "bare window with one caption" "$text_ms" "$text_kb"
row "fraction-calculator" "$calc_ms" "$calc_kb"
awk -v a="$calc_ms" -v b="$bare_ms" -v c="$calc_kb" -v d="$bare_kb" \
  'BEGIN { printf "%-30s %12.2f %14.2f   (target: at most 1.25 on both)\n", "ratio to the bare window", a / b, c / d }'
awk -v a="$calc_ms" -v b="$text_ms" -v c="$calc_kb" -v d="$text_kb" \
  'BEGIN { printf "%-30s %12.2f %14.2f\n", "ratio to the captioned window", a / b, c / d }'
