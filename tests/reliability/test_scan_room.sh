#!/usr/bin/env bash
# A current directory with room for the scan file and not much more: the run needs no other
# room there, so it succeeds and leaves the directory empty. Made as a small file system in a
# private mount namespace; skips (77) where mounts cannot be made.
# shellcheck source-path=SCRIPTDIR source=private_mounts.sh
source "$(dirname "$0")/private_mounts.sh"
script_at_exit 'mountpoint -q "$work/current" && umount "$work/current"'

today=$(date +%m/%d/%y)
mkdir -p "$work/current" "$work/node"
mount -t tmpfs -o size=64k,mode=0755 tmpfs "$work/current" 2>/dev/null ||
    skip "tmpfs cannot be mounted here"

# About 44 KiB of copied lines: the scan file fits in the 64 KiB, a second copy of the caller
# lines beside it would not.
{
    printf '%s\r\n' "---------- $today"
    for ((i = 0; i < 330; i++)); do
        printf '%s\r\n' "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps $today" \
            "      Bulletin #1 read" \
            "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left"
    done
} >"$work/node/NODE1.LOG"
printf '%s\r\n' "$work/node/NODE1.LOG" "The Test Board" "Sam SysOp" "$work/node/TODAY.BBS" "Y" \
    >"$work/node/NODE1.CFG"

status=0
(cd "$work/current" && "$program" "$work/node/NODE1.CFG" >"$work/out" 2>"$work/err") || status=$?
if [ "$status" != 0 ]; then
    fail "exit status $status: $(cat "$work/err")"
fi
lines=$(grep -c 'JOHN Q PUBLIC' "$work/node/TODAY.BBS")
if [ "$lines" != 330 ]; then
    fail "$lines caller lines, wanted 330"
fi
if [ -n "$(ls -A "$work/current")" ]; then
    fail "left in the current directory: $(ls -A "$work/current")"
fi
echo "ok"
