#!/usr/bin/env bash
# What a 32-bit build gets wrong without 64-bit file offsets: a scan file left by an earlier run,
# in a directory whose entries have 64-bit offsets (ext4 on a 64-bit kernel gives them), is
# replaced and the run succeeds; a log of over 2 GiB (sparse: a hole, then the days' lines past
# the 2 GiB mark) opens and is read to its end. The cross builds run it through their emulator.
# Usage: test_large_files.sh path/to/daytally [runner]
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
program=$(script_program "$@")
runner=()
[ $# -lt 2 ] || runner=("$(realpath "$2")")
need_commands truncate
work=$(script_temporary_directory)
script_remove_at_exit "$work"

today=$(date +%m/%d/%y)
yesterday=$(date -d yesterday +%m/%d/%y)
calls() {  # date, caller
    printf '%s\r\n' "---------- $1" \
        "14:02 $2 [REGULAR] - SPRINGFIELD, IL at 2400 bps $1" \
        "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left"
}

run() {  # directory: the run in it, its exit status and error output told on failure
    local status=0
    (cd "$1" && "${runner[@]}" "$program" NODE1.CFG >"$1/out" 2>"$1/err") || status=$?
    [ "$status" = 0 ] || fail "exit status $status in $1: $(cat "$1/err")"
}

# A run that ended before it removed its scan file left one behind.
node=$work/leftover
mkdir "$node"
calls "$today" "JOHN Q PUBLIC" >"$node/NODE1.LOG"
printf '%s\r\n' NODE1.LOG "The Test Board" "Sam SysOp" CALLERS.BBS Y >"$node/NODE1.CFG"
printf '%s\r\n' "---------- $today" "09:00 from a run that failed" >"$node/ACTSCAN.DAT"
run "$node"
grep -c 'JOHN Q PUBLIC' "$node/CALLERS.BBS" >/dev/null || fail "no caller line: $(cat "$node/CALLERS.BBS")"
[ ! -e "$node/ACTSCAN.DAT" ] || fail "the scan file is left: $(cat "$node/ACTSCAN.DAT")"

# Yesterday's call before the hole, today's after it: a reader that stopped at 2 GiB would list
# no caller, and one that failed to open the log would end the run.
node=$work/large
mkdir "$node"
calls "$yesterday" "NIGHT OWL" >"$node/NODE1.LOG"
truncate -s $((2 * 1024 * 1024 * 1024 + 4096)) "$node/NODE1.LOG"
{
    printf '\r\n'
    calls "$today" "JANE DOE"
} >>"$node/NODE1.LOG"
printf '%s\r\n' NODE1.LOG "The Test Board" "Sam SysOp" CALLERS.BBS Y >"$node/NODE1.CFG"
run "$node"
grep -c 'JANE DOE' "$node/CALLERS.BBS" >/dev/null || fail "today's caller is not listed: $(cat "$node/CALLERS.BBS")"
! grep -c 'NIGHT OWL' "$node/CALLERS.BBS" >/dev/null || fail "yesterday's caller is listed"
echo "PASS: a leftover scan file and a log of over 2 GiB"
