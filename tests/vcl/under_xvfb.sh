#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own, with Qt's X11
# platform. Ends with the command's exit code.
#
#   under_xvfb.sh COMMAND [ARGUMENT...]
set -u
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is missing (scripts/setup.sh installs it)"; exit 1; }
scratch=$(mktemp -d)
# shellcheck source=../../scripts/xvfb.sh
. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$scratch/xvfb.log"
cleanup() {
  kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb
"$@"
