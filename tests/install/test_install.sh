#!/usr/bin/env bash
# The installed tree holds both programs and both manual pages, the programs run from there, and
# the pages render without warnings. Usage: test_install.sh BUILD_DIR
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(script_temporary_directory)
script_remove_at_exit "$tmp"

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || fail "cmake --install: $(cat "$tmp/install.log")"
for program in daytally bulletin-view; do
    [ -x "$tmp/prefix/bin/$program" ] || fail "bin/$program is not installed"
done
page=$tmp/prefix/share/man/man1/daytally.1
viewer_page=$tmp/prefix/share/man/man1/bulletin-view.1
for installed in "$page" "$viewer_page"; do
    [ -f "$installed" ] || fail "share/man/man1/${installed##*/} is not installed"
done

# The installed programs work on their own.
status=0
(cd "$tmp" && "$tmp/prefix/bin/daytally" </dev/null >/dev/null 2>"$tmp/report") || status=$?
[ "$status" -eq 64 ] || fail "daytally without an argument ended with $status, not 64"
grep -q "The following error has occured!  64" "$tmp/report" || fail "no error report: $(cat "$tmp/report")"
printf '@0E@Hi\r\n' >"$tmp/hi.bbs"
[ "$("$tmp/prefix/bin/bulletin-view" "$tmp/hi.bbs")" = $'\e[0;93;40mHi\e[0m' ] || fail "bulletin-view output"
viewer=$tmp/prefix/bin/bulletin-view
[ "$("$viewer" --version)" = "bulletin-view $("$tmp/prefix/bin/daytally" --version | cut -d' ' -f2)" ] ||
    fail "bulletin-view --version: $("$viewer" --version)"
"$viewer" --help | grep -- --version >/dev/null || fail "bulletin-view --help does not tell --version"
# Names found as daytally finds them: as written first, then regardless of case, "\" a separator.
mkdir "$tmp/Bbs"
cp "$tmp/hi.bbs" "$tmp/Bbs/Today.Bbs"
printf '@0E@exact\r\n' >"$tmp/Bbs/TODAY.BBS"
for written in 'Bbs\Today.Bbs' 'bbs\Today.Bbs' 'BBS/Today.Bbs'; do
    [ "$(cd "$tmp" && "$viewer" "$written")" = $'\e[0;93;40mHi\e[0m' ] || fail "bulletin-view did not find $written"
done
[ "$(cd "$tmp" && "$viewer" 'Bbs\TODAY.BBS')" = $'\e[0;93;40mexact\e[0m' ] || fail "the exact name did not come first"
(cd "$tmp" && "$viewer" 'Bbs\Gone.Bbs' 2>"$tmp/err") && fail "bulletin-view showed a missing file"
[ "$(cat "$tmp/err")" = 'bulletin-view: Bbs\Gone.Bbs: No such file or directory' ] ||
    fail "bulletin-view on a missing file: $(cat "$tmp/err")"
# The page's title: the BBS name of the title line, else the file name.
"$viewer" --html "$source_dir/tests/display/fixtures/callers.bbs" | grep -x '<title>The Lighthouse BBS</title>' >/dev/null ||
    fail "the page is not titled with the BBS name"
(cd "$tmp" && "$viewer" --html 'bbs\Today.Bbs') | grep -x '<title>Today.Bbs</title>' >/dev/null ||
    fail "a page without a title line is not titled with the file name"
# The ANSI art file: the picture, byte 26, then the 128-byte record of today.
today=$(date +%Y%m%d)
"$tmp/prefix/bin/bulletin-view" --ans "$tmp/hi.bbs" >"$tmp/hi.ans" || fail "bulletin-view --ans"
printf '\e[0;1;33;40mHi\e[0m\r\n\x1a' >"$tmp/hi.picture"
head -c -128 "$tmp/hi.ans" | cmp -s - "$tmp/hi.picture" || fail "bulletin-view --ans picture: $(od -c "$tmp/hi.ans")"
tail -c 128 "$tmp/hi.ans" | head -c 7 | grep -x SAUCE00 >/dev/null || fail "no SAUCE record"
sauce_date=$(tail -c 128 "$tmp/hi.ans" | cut -c 83-90)
[ "$sauce_date" = "$today" ] || [ "$sauce_date" = "$(date +%Y%m%d)" ] || fail "SAUCE date $sauce_date"

# The installed sample runs as the README's demo does, from the installed files alone: its
# placeholders stamped with today's date, the installed programs found beside it, cron's PATH.
examples=$tmp/prefix/share/doc/daytally/examples
for file in NODE1.CFG NODE1.LOG demo.sh; do
    [ -f "$examples/$file" ] || fail "share/doc/daytally/examples/$file is not installed"
done
status=0
(cd "$tmp" && env -i PATH=/usr/bin:/bin HOME="$tmp" bash "$examples/demo.sh" "$tmp/sample" \
    </dev/null >"$tmp/demo.out" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the installed demo ended with $status: $(cat "$tmp/demo.out")"
calls=$(grep -c "^@..@$(date +%m/%d/%y) " "$tmp/sample/CALLERS.BBS" || true)
[ "$calls" -eq 14 ] || fail "the installed sample listed $calls calls, not 14"
grep -q '{TODAY}' "$tmp/sample/NODE1.LOG" && fail "the installed demo left placeholders in the log"

checked=false
for installed in "$page" "$viewer_page"; do
    if command -v groff >/dev/null; then
        warnings=$(groff -ww -t -man -Tutf8 -z "$installed" 2>&1) || fail "groff failed: $warnings"
        [ -z "$warnings" ] || fail "groff warns on ${installed##*/}: $warnings"
        checked=true
    fi
    # Where mandoc is installed, its lint finds nothing, down to matters of style.
    if command -v mandoc >/dev/null; then
        warnings=$(mandoc -T lint "$installed" 2>&1) || fail "mandoc lint: $warnings"
        [ -z "$warnings" ] || fail "mandoc lint on ${installed##*/}: $warnings"
    fi
done
$checked || skip "neither groff nor mandoc is installed"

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

# The viewer's page: its sections, and what it says of the ANSI art file.
groff -t -man -Tutf8 "$viewer_page" 2>/dev/null | sed 's/.\x08//g' | tr -s ' \n' ' ' | sed 's/‐ //g' >"$tmp/viewer.txt"
viewer_text=" $(cat "$tmp/viewer.txt") "
for heading in NAME SYNOPSIS DESCRIPTION OUTPUT KEYS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -q " $heading " <<<"$viewer_text" || fail "bulletin-view(1) has no $heading section"
done
for phrase in "--html" "--ans" "SAUCE" "(press any key)" "Ctrl+C" "130"; do
    grep -qF -- "$phrase" <<<"$viewer_text" || fail "bulletin-view(1) does not mention $phrase"
done
echo "PASS: installed tree and manual pages"
