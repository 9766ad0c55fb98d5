#!/usr/bin/env bash
# 5. The run's own files are never its output, in a node directory the BBS group may write
# (2775). A configuration file that names one of them as the display file (a slip of the
# SysOp's own: one of the hostile user's is not used at all), or a hard link the hostile user
# made, would have the bulletin written over the SysOp's activity log, the configuration file
# or the scan file: the run fails with 75 when it would create the display file, and the file
# stays exactly as it was. A configuration file or a log that is ACTSCAN.DAT fails with 75
# before the scan, and nothing is removed.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

node=$(shared_dir node 2775)

fresh() {
    find "$node" -mindepth 1 -delete
    write_log "$node/NODE1.LOG"
    write_config "$node/NODE1.CFG" NODE1.LOG CALLERS.BBS
    give "$sysop_uid" 0660 "$node/NODE1.LOG"
    give "$sysop_uid" 0640 "$node/NODE1.CFG"
}

# Everything in the node directory but the scan file that a failed writing phase leaves.
node_state() {
    state_of "$node" | grep -v 'ACTSCAN.DAT'
}
scanned=$(printf '%s\r\n' "---------- $today" \
    "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps $today" \
    "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left" | od -An -tx1)

# The SysOp's configuration names one of the run's own files as the display file.
display_case() {  # display path
    local what="display path $1"
    fresh
    as_sysop ln -s NODE1.LOG "$node/LOG.LNK"
    write_config "$world/.planted" NODE1.LOG "$1"
    chmod 644 "$world/.planted"
    as_sysop cp "$world/.planted" "$node/NODE9.CFG"
    local before
    before=$(node_state)
    sysop_run "$node" NODE9.CFG
    expect_status "$what" 75
    [ "$(node_state)" = "$before" ] || fail "$what: the node's files changed"
    [ "$(od -An -tx1 <"$node/ACTSCAN.DAT" 2>/dev/null)" = "$scanned" ] || fail "$what: the scan file changed"
}
for path in NODE1.LOG node1.log '.\NODE1.LOG' "$world/node/NODE1.LOG" 'LOG.LNK' \
    NODE9.CFG node9.cfg ACTSCAN.DAT actscan.dat '.\ACTSCAN.DAT' "$world/node/ACTSCAN.DAT"; do
    display_case "$path"
done

# The hostile user makes the bulletin's name another name of the log (which the group may write).
fresh
as_hostile ln "$node/NODE1.LOG" "$node/CALLERS.BBS"
before=$(node_state)
sysop_run "$node" NODE1.CFG
expect_status "a hard link to the log" 75
[ "$(node_state)" = "$before" ] || fail "a hard link to the log: the node's files changed"

# A configuration file or a log that the scan would remove and make anew.
before_scan_case() {  # what, argument
    local before
    before=$(state_of "$node")
    sysop_run "$node" "$2"
    expect_status "$1" 75
    [ "$(state_of "$node")" = "$before" ] || fail "$1: the node's files changed"
}
for name in ACTSCAN.DAT actscan.dat; do
    fresh
    write_config "$node/$name" NODE1.LOG CALLERS.BBS
    give "$sysop_uid" 0640 "$node/$name"
    before_scan_case "the configuration file $name" "$name"
done
for log in ACTSCAN.DAT LOG.LNK; do
    fresh
    mv "$node/NODE1.LOG" "$node/ACTSCAN.DAT"
    as_sysop ln -s ACTSCAN.DAT "$node/LOG.LNK"
    write_config "$node/NODE1.CFG" "$log" CALLERS.BBS
    before_scan_case "the log $log" NODE1.CFG
done

finish "the run's own files are never its output"
