#!/usr/bin/env bash
# What a member of the BBS group, or an outsider in a directory everyone may write, can put at
# the name ACTSCAN.LCK, and what the SysOp's run makes of it.
# 1. A hard link there to a file of the SysOp's (a script in a 2775 directory, the node's log in
#    a 1777 one) is no lock: 75, whose file it is, and the file keeps its mode, so nobody gains
#    a right to it. A symbolic link, a directory, or a file of the member's that the SysOp may
#    not open are no lock either: 75 at once, each told as what it is, and --check says so too.
# 2. A lock file that a killed run left in a 1775 directory without the set-group-id bit has the
#    directory's group, so the next member's run takes it over rather than waiting it out.
# 3. The bulletin may not be the lock file: 75, as for the scan file.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

pids=()
# shellcheck disable=SC2016  # expanded when the cleanup runs
world_cleanup+=('for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done')

fresh() {  # dir
    find "$1" -mindepth 1 -delete
    write_log "$1/NODE1.LOG"
    write_config "$1/NODE1.CFG" NODE1.LOG NODE1.BBS
    printf 'the old bulletin\r\n' >"$1/NODE1.BBS"
    give "$sysop_uid" 0640 "$1/NODE1.CFG"
    give "$sysop_uid" 0664 "$1/NODE1.LOG" "$1/NODE1.BBS"
}

modes() {  # file...
    stat -c '%u:%g %a' "$@"
}

# The run ended with 75, the old bulletin stays, and the line says what is wrong.
refused() {  # what, dir, words
    expect_status "$1" 75
    [[ "$told" == *"ACTSCAN.LCK in "*"$3"* ]] || fail "$1: the failure line: $told"
    [ "$(cat "$2/NODE1.BBS")" = $'the old bulletin\r' ] || fail "$1: the bulletin changed"
}

# 1. Hard links to the SysOp's files.
node=$(shared_dir node 2775)
fresh "$node"
printf '#!/bin/sh\necho maintenance\n' >"$node/maint.sh"
give "$sysop_uid" 0775 "$node/maint.sh"
as_hostile ln "$node/maint.sh" "$node/ACTSCAN.LCK" || fail "the member could not link the script"
before=$(modes "$node/maint.sh")
sysop_run "$node" NODE1.CFG
refused "a hard link to the SysOp's script" "$node" "is a file of uid $sysop_uid with 2 names"
[ "$(modes "$node/maint.sh")" = "$before" ] || fail "the script became $(modes "$node/maint.sh")"

open=$(shared_dir open 1777)
fresh "$open"
as_hostile ln "$open/NODE1.LOG" "$open/ACTSCAN.LCK" || fail "the member could not link the log"
before=$(modes "$open/NODE1.LOG")
sysop_run "$open" NODE1.CFG
refused "a hard link to the log in a 1777 directory" "$open" "with 2 names"
[ "$(modes "$open/NODE1.LOG")" = "$before" ] || fail "the log became $(modes "$open/NODE1.LOG")"

# Other things that are no lock, each told as what it is, by the check as by the run.
no_lock_case() {  # what, words, hostile's command...
    local what=$1 words=$2
    shift 2
    fresh "$node"
    (cd "$node" && as_hostile "$@") || fail "$what: the member's step failed"
    local start=$SECONDS
    sysop_run "$node" NODE1.CFG
    refused "$what" "$node" "$words"
    [ $((SECONDS - start)) -lt 20 ] || fail "$what: the run took $((SECONDS - start)) s"
    grep -q "ACTSCAN.LCK in .*$words" "$world/.check" || fail "$what: the check: $(cat "$world/.check")"
}
no_lock_case "a symbolic link" "is a link, which is no lock" ln -s NODE1.BBS ACTSCAN.LCK
no_lock_case "a directory" "is a directory, which is no lock" mkdir ACTSCAN.LCK
no_lock_case "the member's own file of mode 0600" \
    "belongs to uid $hostile_uid (mode 0600), which uid $sysop_uid may not open" \
    sh -c 'touch ACTSCAN.LCK && chmod 600 ACTSCAN.LCK'

# A board run opens every node's log before it looks at the lock: a missing log of node 2 is
# what it ends with, and the check says the same.
fresh "$node"
write_config "$node/NODE2.CFG" NODE2.LOG NODE2.BBS
give "$sysop_uid" 0640 "$node/NODE2.CFG"
as_hostile mkdir "$node/ACTSCAN.LCK"
sysop_run "$node" NODE1.CFG NODE2.CFG
expect_status "a board with a directory at the lock's name and node 2's log missing" 53

# 2. A killed run's lock file in a 1775 directory without the set-group-id bit: the SysOp's
# own group is not the BBS's here, as on a system with a group per user.
shared=$(shared_dir shared 1775)
fresh "$shared"
rm "$shared/NODE1.LOG"
as_sysop mkfifo -m 0644 "$shared/NODE1.LOG"
(cd "$shared" && exec setpriv --reuid="$sysop_uid" --regid="$sysop_uid" --groups="$bbs_group" -- \
    "$program" NODE1.CFG >/dev/null 2>&1) &
killed=$!
pids+=("$killed")
exec 3>"$shared/NODE1.LOG"
printf '%s\r\n' "---------- $today" >&3
wait_until 10 test -e "$shared/ACTSCAN.DAT" || fail "the SysOp's run never took the lock"
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
exec 3>&-
[ "$(stat -c '%g %a' "$shared/ACTSCAN.LCK")" = "$bbs_group 660" ] ||
    fail "the killed run's lock file: $(modes "$shared/ACTSCAN.LCK")"
# The killed run's scan file is the SysOp's to remove in a sticky directory; the lock file that
# stays holds up nobody.
rm "$shared/ACTSCAN.DAT"
# The member's own node in the same directory.
write_log "$shared/NODE2.LOG"
write_config "$shared/NODE2.CFG" NODE2.LOG NODE2.BBS
give "$hostile_uid" 0640 "$shared/NODE2.CFG" "$shared/NODE2.LOG"
start=$SECONDS
status=0
(cd "$shared" && as_hostile timeout 30 "$program" NODE2.CFG >/dev/null 2>"$world/.err") || status=$?
read_err
expect_status "the member's run after the SysOp's killed one" 0
[ $((SECONDS - start)) -lt 20 ] || fail "the member's run waited $((SECONDS - start)) s"
check "the member's run: no new bulletin" is_new_bulletin "$shared/NODE2.BBS"

# 3. The bulletin named as the lock file.
fresh "$node"
write_config "$node/NODE1.CFG" NODE1.LOG ACTSCAN.LCK
give "$sysop_uid" 0640 "$node/NODE1.CFG"
sysop_run "$node" NODE1.CFG
expect_status "the bulletin as the lock file" 75
[[ "$told" == *"ACTSCAN.LCK"*"is the run's own lock file"* ]] ||
    fail "the bulletin as the lock file: the failure line: $told"
[ ! -e "$node/ACTSCAN.LCK" ] || fail "the bulletin as the lock file: ACTSCAN.LCK was left"

finish "only a plain file with one name is the lock, only the run's own gets its mode, and it has the directory's group"
