#!/usr/bin/env bash
# The installed tree holds both programs and the manual page, the programs run from there, and
# the page renders without warnings. Usage: test_install.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || fail "cmake --install: $(cat "$tmp/install.log")"
for program in daytally bulletin-view; do
    [ -x "$tmp/prefix/bin/$program" ] || fail "bin/$program is not installed"
done
page=$tmp/prefix/share/man/man1/daytally.1
[ -f "$page" ] || fail "share/man/man1/daytally.1 is not installed"

# The installed programs work on their own.
status=0
(cd "$tmp" && "$tmp/prefix/bin/daytally" </dev/null >/dev/null 2>"$tmp/report") || status=$?
[ "$status" -eq 64 ] || fail "daytally without an argument ended with $status, not 64"
grep -q "The following error has occured!  64" "$tmp/report" || fail "no error report: $(cat "$tmp/report")"
printf '@0E@Hi\r\n' >"$tmp/hi.bbs"
[ "$("$tmp/prefix/bin/bulletin-view" "$tmp/hi.bbs")" = $'\e[0;93;40mHi\e[0m' ] || fail "bulletin-view output"

checked=false
if command -v groff >/dev/null; then
    warnings=$(groff -ww -t -man -Tutf8 -z "$page" 2>&1) || fail "groff failed: $warnings"
    [ -z "$warnings" ] || fail "groff warns: $warnings"
    checked=true
fi
if command -v mandoc >/dev/null; then
    warnings=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc lint: $warnings"
    checked=true
fi
if ! $checked; then
    echo "SKIP: neither groff nor mandoc is installed"
    exit 77
fi

if command -v man >/dev/null; then
    MANWIDTH=80 man -l "$page" >"$tmp/page.txt" 2>"$tmp/man.err" || fail "man -l: $(cat "$tmp/man.err")"
    [ ! -s "$tmp/man.err" ] || fail "man -l warns: $(cat "$tmp/man.err")"
else
    groff -t -man -Tutf8 "$page" >"$tmp/page.txt" 2>/dev/null || mandoc -T utf8 "$page" >"$tmp/page.txt"
fi
# Formatted text carries overstrikes; the words are what matter.
text=$(sed 's/.\x08//g' "$tmp/page.txt" | tr -s ' \n' ' ' | sed 's/‐ //g')
for heading in NAME SYNOPSIS DESCRIPTION "CONFIGURATION FILE" "THE ACTIVITY LOG" "THE BULLETIN" \
    "WITHOUT A TERMINAL" FILES "EXIT STATUS" EXAMPLES; do
    grep -q " $heading " <<<" $text " || fail "the page has no $heading section"
done
for message in "DEVICE TIME OUT" "DEVICE FAULT!" "OUT OF PAPER!" "DEVICE I/O ERROR!" "DISK FULL!" \
    ".CFG file not specified on command line or not found! Use DAYTALLY /C to create a .CFG configuration file." \
    "You are missing a line from your .CFG file! Or, no records meeting today's date were found!" \
    "TOO MANY FILES!" "DEVICE NOT AVAILABLE!" "DISK WRITE PROTECTED!" "DISK NOT READY!" \
    "MEDIA ERROR!" "PATH / FILE ACCESS ERROR!" "PATH NOT FOUND!" "ERROR -- ERROR -- ERROR!"; do
    grep -qF "$message" <<<"$text" || fail "the page lacks the message: $message"
done
echo "PASS: installed tree and manual page"
