#!/usr/bin/env bash
# The scan file in a node directory that the whole BBS group may write (2775), against a
# hostile member of the group.
# 1. Whatever the hostile user plants under the name ACTSCAN.DAT before the SysOp's run (a link
#    to the SysOp's private file, a dangling link in lower case, a hard link to the activity
#    log, a FIFO) is removed by name: nothing it names is written, the log stays whole and the
#    run ends with the new bulletin; a directory there makes the run fail with 75 and write
#    nothing. The scan file has the log's permission bits without write for group and others,
#    so a private log stays private and a log the group may write gives a scan file it may not.
# 2. Whatever the hostile user does to the name while the run goes on (a forged scan file
#    renamed over it, a FIFO, a link to /dev/null, lines appended to it, at the very moment the
#    writing phase begins) changes nothing in the bulletin and does not hold the run; nor do
#    lines that root appends then, as the writing phase reads back only what the scan wrote. A
#    preloaded library stops the run at that moment until the step is done; without one, only
#    part 1 runs.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

node=$(shared_dir node 2775)
secret="$home/secret.txt"

fresh_node() {  # log mode
    find "$node" -mindepth 1 -delete
    write_log "$node/NODE1.LOG"
    write_config "$node/NODE1.CFG" NODE1.LOG CALLERS.BBS
    printf 'the old bulletin\r\n' >"$node/CALLERS.BBS"
    give "$sysop_uid" "$1" "$node/NODE1.LOG"
    give "$sysop_uid" 0640 "$node/NODE1.CFG" "$node/CALLERS.BBS"
    printf 'keep me\r\n' >"$secret"
    give "$sysop_uid" 0600 "$secret"
}

# 1. Planted before the run.
planted_case() {  # what, hostile's command...
    local what=$1
    shift
    fresh_node 0660
    local log_before home_before
    log_before=$(md5sum <"$node/NODE1.LOG")
    (cd "$node" && as_hostile "$@") || fail "$what: the hostile step failed"
    home_before=$(state_of "$home")
    sysop_run "$node" NODE1.CFG
    expect_status "$what" 0
    check "$what: no new bulletin" is_new_bulletin "$node/CALLERS.BBS"
    [ "$(state_of "$home")" = "$home_before" ] || fail "$what: the SysOp's files changed"
    [ "$(md5sum <"$node/NODE1.LOG")" = "$log_before" ] || fail "$what: the log changed"
    [ -z "$(find "$node" -mindepth 1 -iname actscan.dat)" ] || fail "$what: a scan file name is left"
}
planted_case "a link to the SysOp's file" ln -s "$secret" ACTSCAN.DAT
planted_case "a dangling link in lower case" ln -s "$home/planted.txt" actscan.dat
planted_case "a hard link to the log" ln NODE1.LOG ACTSCAN.DAT
planted_case "a FIFO" mkfifo ACTSCAN.DAT

fresh_node 0640
as_hostile mkdir "$node/ACTSCAN.DAT"
sysop_run "$node" NODE1.CFG
expect_status "a directory" 75
[ "$(cat "$node/CALLERS.BBS")" = $'the old bulletin\r' ] || fail "a directory: the bulletin changed"
[ -d "$node/ACTSCAN.DAT" ] && [ -z "$(ls -A "$node/ACTSCAN.DAT")" ] ||
    fail "a directory: something was written into it"

# A private log: the scan file that a failed run leaves is no more readable than the log.
fresh_node 0600
write_config "$node/NODE1.CFG" NODE1.LOG 'MISSING\CALLERS.BBS'
sysop_run "$node" NODE1.CFG
expect_status "a private log" 76
[ "$(stat -c %a "$node/ACTSCAN.DAT")" = 600 ] || fail "a private log: scan file mode $(stat -c %a "$node/ACTSCAN.DAT")"
as_hostile cat "$node/ACTSCAN.DAT" >/dev/null 2>&1 && fail "a private log: the hostile user read the scan file"

# 2. While the run goes on: the run waits at the start of its writing phase, before it reads the
# scan file back, until the step is done (a byte on one FIFO, then one back on the other).
build_hooks || skip_rest "the rest needs the preloaded hooks"
exchange=$(shared_dir exchange 1777)
mkfifo -m 666 "$exchange/ready" "$exchange/done"
pause="echo >'$exchange/ready'; cat '$exchange/done' >/dev/null"

during_case() {  # what, hostile's shell step, log mode, who steps (as_hostile by default)
    local what=$1 step=$2 who=${4:-as_hostile}
    fresh_node "${3:-0640}"
    # The hostile user's forged scan file, ready to be put in place.
    printf '%s\r\n' "---------- $today" \
        "09:00 FORGED CALLER [REGULAR] - NOWHERE at 2400 bps $today" \
        "09:30 Signed off NORMALLY - Time Logged: 30 with 30 left" >"$node/forged"
    give "$hostile_uid" 0644 "$node/forged"
    rm -f "$exchange/stepped"
    (cd "$node" && $who sh -c "cat '$exchange/ready' >/dev/null; $step; echo >'$exchange/stepped'; echo >'$exchange/done'") &
    local hostile=$!
    hooked_sysop_run "$node" DAYTALLY_BEFORE_TEMPORARY="$pause" -- NODE1.CFG
    if [ ! -e "$exchange/stepped" ]; then
        fail "$what: the run never reached the hostile user's step"
        echo >"$exchange/ready"
        cat "$exchange/done" >/dev/null
    fi
    wait "$hostile" 2>/dev/null || true
    expect_status "$what" 0
    check "$what: the bulletin is not the scan's" is_new_bulletin "$node/CALLERS.BBS"
    grep -q FORGED "$node/CALLERS.BBS" && fail "$what: the forged caller is listed"
    return 0
}
during_case "a forged scan file renamed over it" "mv -f forged ACTSCAN.DAT"
during_case "a FIFO in its place" "rm -f ACTSCAN.DAT && mkfifo ACTSCAN.DAT"
during_case "a link to /dev/null in its place" "ln -sfn /dev/null ACTSCAN.DAT"
# A log the whole group may write: the scan file is the SysOp's alone.
appended="$exchange/mode"
during_case "lines appended by a member of the group" \
    "stat -c %a ACTSCAN.DAT >'$appended'; tail -n 2 forged >>ACTSCAN.DAT || true" 0664
[ "$(cat "$appended")" = 644 ] || fail "a log of mode 664 gave a scan file of mode $(cat "$appended")"
during_case "lines appended by root" "tail -n 2 forged >>ACTSCAN.DAT" 0664 env

finish "the scan file against a hostile member of the group"
