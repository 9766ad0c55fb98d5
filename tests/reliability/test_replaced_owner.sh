#!/usr/bin/env bash
# 6. A replaced bulletin keeps its owner and group as well as its mode where the run may give
# them: the SysOp's run as root over the BBS user's 0640 bulletin leaves it the BBS user's, so
# the BBS can still read it; a plain SysOp keeps at least the group. A bulletin without write
# permission is refused with 75 for root too, decided by its mode bits, and stays as it was.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

node=$(shared_dir node 2775)
display=$(shared_dir display 0777)
other_group=4200  # a second group of the SysOp's

fresh() {  # bulletin owner, group, mode
    find "$node" "$display" -mindepth 1 -delete
    write_log "$node/NODE1.LOG"
    write_config "$node/NODE1.CFG" NODE1.LOG "$display/CALLERS.BBS"
    give "$sysop_uid" 0644 "$node/NODE1.LOG"
    # Root's, so that the runs as root use it as well as the SysOp's do.
    chmod 0644 "$node/NODE1.CFG"
    printf 'the old bulletin\r\n' >"$display/CALLERS.BBS"
    chown "$1:$2" "$display/CALLERS.BBS"
    chmod "$3" "$display/CALLERS.BBS"
}

root_run() {
    status=0
    (cd "$node" && "$program" NODE1.CFG >/dev/null 2>"$world/.err") || status=$?
    read_err
}

expect_bulletin() {  # what, owner:group, mode
    expect_status "$1" 0
    check "$1: no new bulletin" is_new_bulletin "$display/CALLERS.BBS"
    local got
    got=$(stat -c '%u:%g %a' "$display/CALLERS.BBS")
    [ "$got" = "$2 $3" ] || fail "$1: the bulletin is $got, wanted $2 $3"
    [ -z "$(temporaries_in "$display")" ] || fail "$1: temporaries left"
}

fresh "$bbs_uid" "$bbs_group" 0640
root_run
expect_bulletin "root over the BBS user's bulletin" "$bbs_uid:$bbs_group" 640
as_bbs cat "$display/CALLERS.BBS" >/dev/null || fail "the BBS user cannot read the bulletin"

fresh 0 0 0600
rm "$display/CALLERS.BBS"
root_run
expect_bulletin "root's new bulletin" "0:0" "$(printf '%o' $((0666 & ~$(umask))))"

fresh "$bbs_uid" "$other_group" 0664
status=0
(cd "$node" && setpriv --reuid="$sysop_uid" --regid="$bbs_group" --groups="$other_group" -- \
    "$program" NODE1.CFG >/dev/null 2>"$world/.err") || status=$?
read_err
expect_bulletin "the SysOp over the BBS user's bulletin" "$sysop_uid:$other_group" 664

for mode in 0444 0400 0000; do
    fresh "$bbs_uid" "$bbs_group" "$mode"
    before=$(state_of "$display")
    root_run
    expect_status "root over a bulletin of mode $mode" 75
    [ "$(state_of "$display")" = "$before" ] || fail "mode $mode: the bulletin changed"
    fresh "$sysop_uid" "$bbs_group" "$mode"
    before=$(state_of "$display")
    sysop_run "$node" NODE1.CFG
    expect_status "the SysOp over a bulletin of mode $mode" 75
    [ "$(state_of "$display")" = "$before" ] || fail "the SysOp, mode $mode: the bulletin changed"
done

finish "a replaced bulletin keeps its owner, group and mode"
