#!/usr/bin/env bash
# The directory's lock in a node directory the BBS group may write (2775), and what may hold a
# run up there. A user outside the group who may only read the directory cannot take the lock
# (an flock on the directory is no lock any more, and the lock file is its writers' alone), so
# the SysOp's run goes on. A FIFO of the SysOp's own as the log, without a writer, holds up its
# own run, which has not taken the lock yet, and no other node of the directory; one the hostile
# user put at the log's name is not read. A FIFO or device the hostile user planted at the
# bulletin's name is not written: 75, and whose it is.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

outsider_uid=4104  # in no group of the BBS's
as_outsider() { setpriv --reuid="$outsider_uid" --regid="$outsider_uid" --clear-groups -- "$@"; }
command -v flock >/dev/null || { echo "SKIP: flock is missing"; exit 77; }

node=$(shared_dir node 2775)
pids=()
# shellcheck disable=SC2016  # expanded when the cleanup runs
world_cleanup+=('for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done')

fresh() {
    find "$node" -mindepth 1 -delete
    for n in 1 2; do
        write_log "$node/NODE$n.LOG"
        write_config "$node/NODE$n.CFG" "NODE$n.LOG" "NODE$n.BBS"
        give "$sysop_uid" 0640 "$node/NODE$n.CFG"
        give "$sysop_uid" 0644 "$node/NODE$n.LOG"
    done
}

# The SysOp's run of a node ends well, with its new bulletin, and is not held up.
run_goes_on() {  # what, node number
    local start=$SECONDS
    sysop_run "$node" "NODE$2.CFG"
    expect_status "$1" 0
    [ $((SECONDS - start)) -lt 30 ] || fail "$1: the run was held up for $((SECONDS - start)) s"
    check "$1: no new bulletin" is_new_bulletin "$node/NODE$2.BBS"
}

# A user outside the group holds an flock on the directory and tries the lock file too.
fresh
(exec setpriv --reuid="$outsider_uid" --regid="$outsider_uid" --clear-groups -- \
    flock --no-fork -x "$node" sleep 600) &
pids+=($!)
# shellcheck disable=SC2317  # asked by wait_until
held_by_another() { ! flock -n "$1" true; }
wait_until 10 held_by_another "$node" || fail "the outsider never took the flock"
run_goes_on "the outsider's flock on the directory" 1
[ ! -e "$node/ACTSCAN.LCK" ] || fail "the outsider's flock: the lock file was left"
kill "${pids[-1]}"

# While a run of the SysOp's holds the lock (its log a FIFO that stays silent), the lock file
# is the group's to write and nobody else's even to read.
fresh
start_lock_holder "$program" "$node" \
    setpriv --reuid="$sysop_uid" --regid="$bbs_group" --clear-groups -- ||
    fail "the SysOp's run on a FIFO log never took the lock"
[ "$(stat -c '%u %a' "$node/ACTSCAN.LCK" 2>/dev/null)" = "$sysop_uid 660" ] ||
    fail "the lock file held: $(stat -c '%u %a' "$node/ACTSCAN.LCK" 2>&1)"
as_outsider sh -c "exec 4<'$node/ACTSCAN.LCK'" 2>/dev/null && fail "the outsider could open the lock file"
release_lock_holder || fail "the run on a FIFO log: exit status $?"

# The hostile user's FIFO in place of node 1's log is not read: its writer would decide what and
# how fast the run reads, holding the directory's turn.
fresh
rm "$node/NODE1.LOG"
as_hostile mkfifo -m 0644 "$node/NODE1.LOG"
sysop_run "$node" NODE1.CFG
expect_status "the hostile user's FIFO at the log's name" 75
[[ "$told" == *"NODE1.LOG"*"is a FIFO of uid $hostile_uid, so it is not read"* ]] ||
    fail "the hostile user's FIFO log: the failure line: $told"

# The SysOp's own FIFO as node 1's log, with no writer: node 1 waits for it; node 2 goes on.
fresh
rm "$node/NODE1.LOG"
as_sysop mkfifo -m 0644 "$node/NODE1.LOG"
(cd "$node" && exec setpriv --reuid="$sysop_uid" --regid="$bbs_group" --clear-groups -- \
    "$program" NODE1.CFG >/dev/null 2>&1) &
stuck=$!
pids+=("$stuck")
wait_until 10 waits_for_fifo_partner "$stuck" || fail "node 1 never waited for its log's writer"
run_goes_on "node 2 beside node 1 waiting for its log" 2
kill "$stuck"
wait "$stuck" 2>/dev/null || true

# The hostile user's FIFO at the bulletin's name, read by them: not written.
fresh
as_hostile mkfifo -m 0666 "$node/NODE1.BBS"
(exec setpriv --reuid="$hostile_uid" --regid="$bbs_group" --clear-groups -- \
    cat "$node/NODE1.BBS" >"$world/read-by-hostile") &
reader=$!
pids+=("$reader")
wait_until 10 waits_for_fifo_partner "$reader" ||
    fail "the hostile user's reader never opened the FIFO"
sysop_run "$node" NODE1.CFG
expect_status "the hostile user's FIFO at the bulletin's name" 75
[[ "$told" == *"NODE1.BBS"*"is a FIFO of uid $hostile_uid, so it is not written"* ]] ||
    fail "the hostile user's FIFO: the failure line: $told"
# The reader still waits: nothing was opened for writing.
waits_for_fifo_partner "$reader" || fail "the hostile user's FIFO was opened"
kill "$reader"

# A device of the hostile user's at the bulletin's name (one that writes nowhere, as /dev/null):
# not written either.
fresh
mknod -m 0666 "$node/NODE1.BBS" c 1 3
chown "$hostile_uid:$bbs_group" "$node/NODE1.BBS"
sysop_run "$node" NODE1.CFG
expect_status "the hostile user's device at the bulletin's name" 75
[[ "$told" == *"NODE1.BBS"*"is a device of uid $hostile_uid, so it is not written"* ]] ||
    fail "the hostile user's device: the failure line: $told"

# The SysOp's own FIFO is written as before.
fresh
as_sysop mkfifo -m 0644 "$node/NODE1.BBS"
(exec setpriv --reuid="$bbs_uid" --regid="$bbs_group" --clear-groups -- \
    cat "$node/NODE1.BBS" >"$world/read-by-bbs") &
reader=$!
wait_until 10 waits_for_fifo_partner "$reader" || fail "the BBS user's reader never opened the FIFO"
sysop_run "$node" NODE1.CFG
expect_status "the SysOp's own FIFO" 0
wait "$reader" || true
[ "$(od -An -tx1 <"$world/read-by-bbs")" = "$bulletin" ] || fail "the SysOp's own FIFO: the BBS read no bulletin"

finish "only the directory's writers hold its lock, and no FIFO of another user holds up a run"
