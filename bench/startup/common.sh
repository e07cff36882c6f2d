# shellcheck shell=bash
# The steps the start-up benchmarks share. Sourced, after `set -euo pipefail`,
# by a script that then calls them; their messages name that script.

bench_name=${0##*/}
bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Every program finds a session bus running, as on a desktop: the script
# starts again under a private one, unless it runs under it already.
run_under_private_bus() {
  [ -z "${STARTUP_BENCH_BUS:-}" ] || return 0
  command -v dbus-run-session >/dev/null ||
    { echo "$bench_name: dbus-run-session is missing (scripts/setup.sh installs it)" >&2; exit 1; }
  # The bus's own complaints (it may not raise its file limit) are not the benchmark's.
  STARTUP_BENCH_BUS=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
}

# Under a private session bus, the build folder BUILD_DIR (build unless
# given; the caller shifts it off) in `build` and its start-up probe in
# `probe`, with every program a run needs there.
start_bench() {  # [BUILD_DIR ...]
  run_under_private_bus "$@"
  build=${1:-build}
  probe="$build/bench/startup_probe"
  local f
  for f in "$probe" "$build/bench/bare_window" "$build/app/fraction-calculator"; do
    [ -x "$f" ] || { echo "$bench_name: $f is missing; build with -DFRACTION_BENCHMARKS=ON first" >&2; exit 1; }
  done
}

# A private Xvfb display (DISPLAY, xvfb_pid) and a scratch folder
# (scratch), both gone when the script ends.
start_display_and_scratch() {
  # shellcheck source-path=SCRIPTDIR source=../../scripts/xvfb.sh
  . "$bench_dir/../../scripts/xvfb.sh"
  start_xvfb /dev/null
  scratch=$(mktemp -d)
  trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
}

# Each NAME=COMMAND argument, added to the arrays names and commands.
add_variants() {
  local variant
  for variant in "$@"; do
    [[ $variant == ?*=?* ]] || { echo "$bench_name: \"$variant\" is not NAME=COMMAND" >&2; exit 1; }
    names+=("${variant%%=*}")
    commands+=("${variant#*=}")
  done
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
