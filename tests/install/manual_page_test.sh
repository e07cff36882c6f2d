#!/usr/bin/env bash
# The manual page formats without a single warning, and has the sections a
# reader looks for.
#
#   manual_page_test.sh PAGE
set -euo pipefail
page=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v groff >/dev/null || fail "groff is missing (scripts/setup.sh installs groff-base)"
warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" ENVIRONMENT FILES; do
  grep -Eq "^\.SH \"?$section\"?\$" "$page" || fail "no $section section"
done
echo "1 passed, 0 failed"
