#!/usr/bin/env bash
# A run that finds its directory's turn held by a stuck process waits its whole bound (60 s),
# then gives up with 75 and its report, having made no scan file and kept the old bulletin.
# Slow by nature: labelled "slow" in ctest.
set -euo pipefail
program=$(realpath "$1")

work=$(mktemp -d)
holder=""
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

today=$(date +%m/%d/%y)
printf '%s\r\n' "---------- $today" \
    "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps $today" \
    "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left" >"$work/ACTIVITY.LOG"
printf '%s\r\n' ACTIVITY.LOG "The Test Board" "Sam SysOp" TODAY.BBS Y >"$work/NODE1.CFG"
printf 'the old bulletin\r\n' >"$work/TODAY.BBS"

# The stuck holder: another run, on a log (a FIFO) whose writer stays silent, holds the
# directory's lock and never lets go while this script holds the FIFO open.
printf '%s\r\n' HOLD.LOG "The Test Board" "Sam SysOp" HOLD.BBS Y >"$work/HOLD.CFG"
mkfifo "$work/HOLD.LOG"
(cd "$work" && exec "$program" HOLD.CFG >/dev/null 2>&1) &
holder=$!
exec 3>"$work/HOLD.LOG"
printf '%s\r\n' "---------- $today" >&3
for _ in $(seq 200); do
    [ -e "$work/ACTSCAN.DAT" ] && break
    sleep 0.05
done
[ -e "$work/ACTSCAN.DAT" ] || { echo "FAIL: the holder never took the lock"; exit 1; }
# The directory but for the holder's scan and lock files.
directory_state() {
    find "$work" -mindepth 1 -maxdepth 1 ! -name 'ACTSCAN.DAT' ! -name 'ACTSCAN.LCK' -printf '%f\n' |
        sort && cat "$work/TODAY.BBS"
}
before=$(directory_state)

start=$SECONDS
status=0
(cd "$work" && "$program" NODE1.CFG >"$work/../lock-out-$$" 2>"$work/../lock-err-$$") || status=$?
waited=$((SECONDS - start))
out=$(cat "$work/../lock-out-$$")
err=$(cat "$work/../lock-err-$$")
rm -f "$work/../lock-out-$$" "$work/../lock-err-$$"

fail=0
[ "$status" = 75 ] || { echo "FAIL: exit status $status, wanted 75"; fail=1; }
expected=$(printf 'ERROR  --  ERROR  --  ERROR!\nThe following error has occured!  75\nPATH / FILE ACCESS ERROR!\ndaytally: another run held the lock on %s for 60 s' "$(cd "$work" && pwd -P)")
[ "$err" = "$expected" ] || { echo "FAIL: report: $err"; fail=1; }
[ -z "$out" ] || { echo "FAIL: printed on stdout: $out"; fail=1; }
[ "$waited" -ge 55 ] || { echo "FAIL: gave up after ${waited} s, before its bound"; fail=1; }
[ "$(directory_state)" = "$before" ] ||
    { echo "FAIL: the directory changed: $(ls -A "$work")"; fail=1; }

# Once the holder is gone the same run goes through.
exec 3>&-
wait "$holder" 2>/dev/null || true
holder=""
status=0
(cd "$work" && "$program" NODE1.CFG >/dev/null 2>&1) || status=$?
[ "$status" = 0 ] || { echo "FAIL: after the holder ended: exit status $status"; fail=1; }
[ ! -e "$work/ACTSCAN.DAT" ] || { echo "FAIL: scan file left"; fail=1; }
[ "$fail" = 0 ] && echo "PASS: a stuck lock holder makes the run give up with 75 after ${waited} s"
exit "$fail"
