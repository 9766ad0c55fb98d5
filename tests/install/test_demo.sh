#!/usr/bin/env bash
# The README's demo runs to the end with no terminal: the sample is stamped with today's date,
# daytally lists its calls, and the bulletin is shown and written as a web page; the shipped
# sample stays as it was. Usage: test_demo.sh SOURCE_DIR BUILD_DIR
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
source_dir=$1
build=$2
tmp=$(script_temporary_directory)
script_remove_at_exit "$tmp"

before=$(cat "$source_dir/examples/NODE1.LOG" "$source_dir/examples/NODE1.CFG" | cksum)
status=0
DAYTALLY_BUILD=$build bash "$source_dir/examples/demo.sh" "$tmp/demo" </dev/null >"$tmp/out" 2>"$tmp/err" ||
    status=$?
[ "$status" -eq 0 ] || fail "demo ended with $status: $(cat "$tmp/err")"
[ "$(cat "$source_dir/examples/NODE1.LOG" "$source_dir/examples/NODE1.CFG" | cksum)" = "$before" ] ||
    fail "the demo changed the shipped sample"

today=$(date +%m/%d/%y)
for text in "Completed!" "The Lighthouse BBS" "Statistics For $today" "JOHN Q PUBLIC" "CALLERS.html"; do
    grep -qF "$text" "$tmp/out" || fail "the demo's output lacks: $text"
done
grep -q $'\e\\[0;97;41m'"$today 10:02 JIM HENDERSON" "$tmp/out" || fail "no carrier drop in white on red"
! grep -q "NIGHT OWL" "$tmp/out" || fail "the call from before midnight is listed"
[ ! -e "$tmp/demo/ACTSCAN.DAT" ] || fail "ACTSCAN.DAT was left behind"

# Every kind of call of the sample is listed: a dozen and more, in today's date.
bulletin=$tmp/demo/CALLERS.BBS
calls=$(grep -c "^@..@$today " "$bulletin" || true)
[ "$calls" -eq 14 ] || fail "$calls caller lines, not 14"
grep -qF "Number of Calls.:@0B@ 14" "$bulletin" || fail "Number of Calls is not 14"
for mark in "@1E@N@0F@" "@4F@C@0F@" "@0C@X@0F@"; do
    grep -qF "$mark" "$bulletin" || fail "no caller line with $mark"
done
grep -q "<pre class=\"screen f7 b0\"><span class=\"f15 b1\">┌" "$tmp/demo/CALLERS.html" ||
    fail "CALLERS.html does not start with the framed title"
echo "PASS: demo"
