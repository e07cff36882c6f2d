#!/usr/bin/env bash
# The manual page formats without a single warning, has the sections a
# reader looks for, and describes under OPTIONS every option the program's
# own --help lists.
#
#   manual_page_test.sh PAGE PROGRAM
set -euo pipefail
page=$1
program=$2
fail() { echo "FAIL: $*"; exit 1; }
command -v groff >/dev/null || fail "groff is missing (scripts/setup.sh installs groff-base)"
warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO"; do
  grep -Eq "^\.SH \"?$section\"?\$" "$page" || fail "no $section section"
done

# The page as a reader sees it, in plain text.
text=$(groff -man -Tascii -P-cbou "$page")
# The same page for a terminal in any locale: what it says in UTF-8 it says
# in plain ASCII too (man in the C locale), apart from the hyphen groff
# draws as U+2010. A character that falls back to other letters there (a
# fraction sign becoming "1/2") could change what an example means.
utf8=$(groff -man -Tutf8 -P-cbou "$page" | sed 's/\xE2\x80\x90/-/g')
[ "$utf8" = "$text" ] || fail "the page differs in the C locale: $(diff <(echo "$text") <(echo "$utf8") | head -5)"
options_section=$(awk '/^OPTIONS$/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside' <<<"$text")
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help) || fail "$program --help failed"
listed=$(sed -n 's/^  \(-[^ ]*\(, -[^ ]*\)*\)  .*/\1/p' <<<"$help")
[ -n "$listed" ] || fail "no options read from --help: $help"
while read -r option; do
  grep -qF -- "$option" <<<"$options_section" || fail "OPTIONS does not describe $option"
done <<<"$listed"
echo "1 passed, 0 failed"
