#!/usr/bin/env bash
# What a member of the BBS group can make of the names a run reads in a 2775 node directory.
# 1. A member's link at the log's name, to /dev/zero or to a file that only the SysOp may read,
#    is not followed: 75 at once, the bulletin is not written and no line of the private file
#    reaches it. The SysOp's own link is followed as before.
# 2. A board run opens every node's log before it takes the directory's turn: while one node's
#    log (a FIFO of the SysOp's) waits for its writer, no lock is held and a run of another node
#    goes through; the board run ends well once the writer comes.
# 3. A board node whose log is the scan file never reads back what the scan writes.
# 4. --check says what the run does of a member's FIFO as the configuration file, and of a
#    member's actscan.dat in a sticky directory (another letter case: no hindrance).
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

node=$(shared_dir node 2775)
pids=()
# shellcheck disable=SC2016  # expanded when the cleanup runs
world_cleanup+=('for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done')
# A run that follows /dev/zero never ends: it is killed, and the test fails.
run_bound=20

fresh() {
    find "$node" -mindepth 1 -delete
    for n in 1 2 3; do
        write_log "$node/NODE$n.LOG"
        write_config "$node/NODE$n.CFG" "NODE$n.LOG" "NODE$n.BBS"
        printf 'the old bulletin\r\n' >"$node/NODE$n.BBS"
        give "$sysop_uid" 0640 "$node/NODE$n.CFG"
        give "$sysop_uid" 0664 "$node/NODE$n.LOG" "$node/NODE$n.BBS"
    done
}

old_bulletin() { [ "$(cat "$1")" = $'the old bulletin\r' ]; }

# 1. Links at the log's name.
mkdir -p "$home/private"
write_log "$home/private/NODE9.LOG" "SECRET CALLER"
give "$sysop_uid" 0600 "$home/private/NODE9.LOG"
link_case() {  # what, target
    fresh
    rm "$node/NODE1.LOG"
    as_hostile ln -s "$2" "$node/NODE1.LOG"
    sysop_run "$node" NODE1.CFG
    expect_status "$1" 75
    [[ "$told" == *"NODE1.LOG"*"uid $hostile_uid"* ]] || fail "$1: the failure line: $told"
    check "$1: the bulletin stays" old_bulletin "$node/NODE1.BBS"
    [ ! -e "$node/ACTSCAN.DAT" ] || fail "$1: a scan file was made"
}
link_case "a member's link to /dev/zero" /dev/zero
link_case "a member's link to the SysOp's private log" "$home/private/NODE9.LOG"
grep -rq "SECRET CALLER" "$node" && fail "the private log's caller reached the node directory"

fresh
rm "$node/NODE1.LOG"
as_sysop ln -s "$home/private/NODE9.LOG" "$node/NODE1.LOG"
sysop_run "$node" NODE1.CFG
expect_status "the SysOp's own link" 0
grep -q "SECRET CALLER" "$node/NODE1.BBS" || fail "the SysOp's own link: the caller is not listed"

# 2. A board whose second node's log waits for its writer holds no lock meanwhile.
fresh
rm "$node/NODE2.LOG"
as_sysop mkfifo -m 0644 "$node/NODE2.LOG"
(cd "$node" && exec setpriv --reuid="$sysop_uid" --regid="$bbs_group" --clear-groups -- \
    "$program" NODE1.CFG NODE2.CFG >/dev/null 2>"$world/.board") &
board=$!
pids+=("$board")
# shellcheck disable=SC2016  # expanded by eval, each time it is asked
wait_until 10 eval '[ "$(cat "/proc/$board/wchan" 2>/dev/null)" = wait_for_partner ]' ||
    fail "the board run never waited for node 2's log"
[ ! -e "$node/ACTSCAN.LCK" ] || fail "the board run holds the lock while it waits for a log"
start=$SECONDS
sysop_run "$node" NODE3.CFG
expect_status "node 3 beside the waiting board" 0
[ $((SECONDS - start)) -lt 15 ] || fail "node 3 was held up for $((SECONDS - start)) s"
check "node 3: no new bulletin" is_new_bulletin "$node/NODE3.BBS"
write_log "$world/node2.log" "JANE DOE"
cat "$world/node2.log" >"$node/NODE2.LOG"
status=0
wait "$board" || status=$?
[ "$status" = 0 ] || fail "the board run: exit status $status: $(cat "$world/.board")"
grep -q "JANE DOE" "$node/NODE1.BBS" || fail "the board bulletin lacks node 2's caller"

# 3. A node's log that names the scan file: refused, and never read back.
scan_log_case() {  # what
    sysop_run "$node" NODE1.CFG NODE2.CFG
    [ "$status" != 0 ] || fail "$1: the board run ended with 0"
    check "$1: the bulletin stays" old_bulletin "$node/NODE1.BBS"
}
fresh
write_config "$node/NODE2.CFG" actscan.dat NODE2.BBS
give "$sysop_uid" 0640 "$node/NODE2.CFG"
scan_log_case "actscan.dat on line 1 of NODE2.CFG"
fresh
rm "$node/NODE2.LOG"
as_sysop ln -s ACTSCAN.DAT "$node/NODE2.LOG"
scan_log_case "the SysOp's link from NODE2.LOG to ACTSCAN.DAT"
printf 'left by a failed run\r\n' >"$node/ACTSCAN.DAT"
give "$sysop_uid" 0640 "$node/ACTSCAN.DAT"
scan_log_case "the same link with a scan file left there"
expect_status "the link to a scan file left there" 75
[[ "$told" == *"NODE2.CFG is the scan file"* ]] || fail "the link to the scan file: $told"

# 4. The check and the run agree.
fresh
rm "$node/NODE1.CFG"
as_hostile mkfifo -m 0644 "$node/NODE1.CFG"
sysop_run "$node" NODE1.CFG
expect_status "a member's FIFO as the configuration file" 75

sticky=$(shared_dir sticky 1775)
find "$sticky" -mindepth 1 -delete
write_log "$sticky/NODE1.LOG"
write_config "$sticky/NODE1.CFG" NODE1.LOG NODE1.BBS
give "$sysop_uid" 0640 "$sticky/NODE1.CFG" "$sticky/NODE1.LOG"
as_hostile sh -c "printf 'a member file\r\n' >'$sticky/actscan.dat'"
sysop_run "$sticky" NODE1.CFG
expect_status "a member's actscan.dat in a sticky directory" 0
check "the member's actscan.dat: no new bulletin" is_new_bulletin "$sticky/NODE1.BBS"
[ -e "$sticky/actscan.dat" ] || fail "the member's actscan.dat went"

finish "no member's link, FIFO or scan-file name is read by a run, and no log's writer holds the turn"
