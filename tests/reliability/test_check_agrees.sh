#!/usr/bin/env bash
# `daytally --check` as the SysOp ends with the status that the SysOp's run then ends with, in a
# node directory the BBS group may write (2775) and in a sticky one (1777), for what another
# user may leave there; it writes nothing. (Every sysop_run compares the two.)
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

node=$(shared_dir node 2775)
sticky=$(shared_dir sticky 1777)

fresh() {  # dir
    find "$1" -mindepth 1 -delete
    write_log "$1/NODE1.LOG"
    write_config "$1/NODE1.CFG" NODE1.LOG CALLERS.BBS
    give "$sysop_uid" 0640 "$1/NODE1.LOG" "$1/NODE1.CFG"
}

# Runs the check and the run; the run ends with the status given, and the check wrote nothing.
agree_case() {  # what, dir, status
    local before
    before=$(state_of "$2")
    (cd "$2" && as_sysop "$program" --check NODE1.CFG >/dev/null 2>&1) || true
    [ "$(state_of "$2")" = "$before" ] || fail "$1: the check changed the directory"
    sysop_run "$2" NODE1.CFG
    expect_status "$1" "$3"
}

fresh "$node"
agree_case "a node in order" "$node" 0

fresh "$node"
printf 'theirs\r\n' >"$node/CALLERS.BBS"
give "$hostile_uid" 0644 "$node/CALLERS.BBS"
agree_case "another user's bulletin of mode 644" "$node" 75

fresh "$node"
as_hostile ln -s "$world/elsewhere" "$node/CALLERS.BBS"
agree_case "a display path that is another user's link" "$node" 75

fresh "$node"
mv "$node/NODE1.LOG" "$node/ACTSCAN.DAT"
write_config "$node/NODE1.CFG" ACTSCAN.DAT CALLERS.BBS
give "$sysop_uid" 0640 "$node/NODE1.CFG"
agree_case "an activity log named ACTSCAN.DAT" "$node" 75

fresh "$sticky"
printf 'theirs\r\n' >"$sticky/CALLERS.BBS"
give "$hostile_uid" 0666 "$sticky/CALLERS.BBS"
agree_case "another user's bulletin of mode 666 in a sticky directory" "$sticky" 75

fresh "$sticky"
printf 'theirs\r\n' >"$sticky/ACTSCAN.DAT"
give "$hostile_uid" 0644 "$sticky/ACTSCAN.DAT"
agree_case "another user's ACTSCAN.DAT left in a sticky directory" "$sticky" 75

# A device as the log is named, not read: the check ends at once.
fresh "$node"
write_config "$node/NODE1.CFG" /dev/zero "$(printf 'CALLERS\033[2J.BBS')"
give "$sysop_uid" 0640 "$node/NODE1.CFG"
checked=0
(cd "$node" && as_sysop timeout 10 "$program" --check NODE1.CFG >"$world/.check" 2>&1) || checked=$?
[ "$checked" != 124 ] || fail "a log that is /dev/zero: the check did not end"
grep -qx 'activity log /dev/zero (line 1 of NODE1.CFG): a character device, which the check does not read' \
    "$world/.check" || fail "a log that is /dev/zero: $(head -n 3 "$world/.check")"
# Control bytes of a setting are shown, not sent to the terminal.
grep -q $'\033' "$world/.check" && fail "the check printed an escape byte"
grep -qF 'CALLERS\x1B[2J.BBS' "$world/.check" || fail "the display path is not shown with \\x1B"

finish "--check ends as the run does"
