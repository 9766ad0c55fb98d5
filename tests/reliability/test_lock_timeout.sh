#!/usr/bin/env bash
# A run that finds its directory's turn held by a stuck process waits its whole bound (60 s),
# then gives up with 75 and its report, having made no scan file and kept the old bulletin.
# Slow by nature: labelled "slow" in ctest.
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
program=$(script_program "$@")

work=$(script_temporary_directory)
script_remove_at_exit "$work"

today=$(date +%m/%d/%y)
printf '%s\r\n' "---------- $today" \
    "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps $today" \
    "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left" >"$work/ACTIVITY.LOG"
printf '%s\r\n' ACTIVITY.LOG "The Test Board" "Sam SysOp" TODAY.BBS Y >"$work/NODE1.CFG"
printf 'the old bulletin\r\n' >"$work/TODAY.BBS"

# Another run holds the directory's turn and never lets it go until it is released.
start_lock_holder "$program" "$work" || fail "the holder never took the lock"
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

script_go_on=1
[ "$status" = 75 ] || fail "exit status $status, wanted 75"
expected=$(printf 'ERROR  --  ERROR  --  ERROR!\nThe following error has occured!  75\nPATH / FILE ACCESS ERROR!\ndaytally: another run held the lock on %s for 60 s' "$(cd "$work" && pwd -P)")
[ "$err" = "$expected" ] || fail "report: $err"
[ -z "$out" ] || fail "printed on stdout: $out"
[ "$waited" -ge 55 ] || fail "gave up after ${waited} s, before its bound"
[ "$(directory_state)" = "$before" ] || fail "the directory changed: $(ls -A "$work")"

# Once the holder is gone the same run goes through.
release_lock_holder || true
status=0
(cd "$work" && "$program" NODE1.CFG >/dev/null 2>&1) || status=$?
[ "$status" = 0 ] || fail "after the holder ended: exit status $status"
[ ! -e "$work/ACTSCAN.DAT" ] || fail "scan file left"
finish "a stuck lock holder makes the run give up with 75 after ${waited} s"
