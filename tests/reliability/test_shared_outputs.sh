#!/usr/bin/env bash
# What the SysOp's run writes, and tells, in a 2775 node directory that a member of the BBS
# group may write as well.
# 1. The scan file of a private log (0640, of the SysOp's own group) gets no group bits where
#    its group is the directory's: the member reads none of its lines. A log of the directory's
#    group keeps them.
# 2. A member's file renamed over the bulletin's temporary in the last moment before it is put
#    in place: 75, never a success for a bulletin the run did not write.
# 3. A directory name and a configured path with ESC and BEL reach standard error as \xNN.
# 4. Failure to cut the scan file back (for an earlier year's day) names the scan file.
# 5. ABRT, BUS, FPE, ILL, SEGV and TRAP sent by another process end the run as SIGTERM does:
#    by that signal, with no temporary and no lock file left and the old bulletin in place.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"
build_hooks || skip_rest "no preloaded hooks"
ulimit -c 0

node=$(shared_dir node 2775)
private_group=$sysop_uid  # a group of the SysOp's own, as on a system with a group per user

fresh() {
    find "$node" -mindepth 1 -delete
    write_log "$node/NODE1.LOG"
    write_config "$node/NODE1.CFG" NODE1.LOG NODE1.BBS
    printf 'the old bulletin\r\n' >"$node/NODE1.BBS"
    give "$sysop_uid" 0640 "$node/NODE1.CFG"
    give "$sysop_uid" 0664 "$node/NODE1.LOG" "$node/NODE1.BBS"
}
old_bulletin() { [ "$(cat "$1")" = $'the old bulletin\r' ]; }

# 1. The scan file, kept by a run whose bulletin's directory is missing.
scan_mode_case() {  # what, log's group, scan file's mode
    fresh
    write_config "$node/NODE1.CFG" NODE1.LOG MISSING/NODE1.BBS
    give "$sysop_uid" 0640 "$node/NODE1.CFG" "$node/NODE1.LOG"
    chgrp "$2" "$node/NODE1.LOG"
    sysop_run "$node" NODE1.CFG
    expect_status "$1" 76
    [ "$(stat -c '%g %a' "$node/ACTSCAN.DAT")" = "$bbs_group $3" ] ||
        fail "$1: the scan file: $(stat -c '%U:%G %a' "$node/ACTSCAN.DAT")"
}
scan_mode_case "a private log" "$private_group" 600
as_hostile cat "$node/ACTSCAN.DAT" >/dev/null 2>&1 && fail "the member read the private log's scan file"
scan_mode_case "a log of the BBS's group" "$bbs_group" 640

# 2. The rename window: the member's file takes the temporary's name just before the rename.
fresh
printf 'the member\x27s bulletin\r\n' >"$node/forged"
give "$hostile_uid" 0644 "$node/forged"
hooked_sysop_run "$node" "DAYTALLY_BEFORE_RENAME=mv -f '$node/forged' '$node'/.NODE1.BBS.*" -- NODE1.CFG
expect_status "a file renamed over the temporary" 75
[[ "$told" == *"NODE1.BBS"*"was replaced by another user's file while it was put in place"* ]] ||
    fail "the rename window: the failure line: $told"
[ -z "$(temporaries_in "$node")" ] || fail "the rename window: left $(temporaries_in "$node")"

# 3. Control bytes in the names a failure line tells.
odd=$world/$'node1\e]0;PWNED\a'
mkdir "$odd"
chown "0:$bbs_group" "$odd"
chmod 2775 "$odd"
write_log "$odd/NODE1.LOG"
write_config "$odd/NODE1.CFG" NODE1.LOG NODE1.BBS
give "$sysop_uid" 0640 "$odd/NODE1.CFG" "$odd/NODE1.LOG"
as_hostile mkdir "$odd/ACTSCAN.LCK"
sysop_run "$odd" NODE1.CFG
expect_status "a directory name with ESC and BEL" 75
[[ "$told" == *'node1\x1B]0;PWNED\x07'* ]] || fail "the directory's name: $told"
write_config "$node/NODE1.CFG" $'NODE\e[2J1.LOG\a' NODE1.BBS
give "$sysop_uid" 0640 "$node/NODE1.CFG"
sysop_run "$node" NODE1.CFG
expect_status "a configured path with ESC and BEL" 53
[[ "$told" == *'NODE\x1B[2J1.LOG\x07'* ]] || fail "the configured path: $told"
for file in "$world/.err" "$world/.check"; do
    LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$file" && fail "control bytes in $file: $(od -c "$file" | head)"
done

# 4. The scan file cut back for an earlier year's day, and the cut fails: a log whose start
# line has today's day of the month in January of last year, and a later call of today.
cat >"$world/cut.c" <<'CODE'
#define _GNU_SOURCE
#include <errno.h>
#include <sys/types.h>
int ftruncate(int fd, off_t length) {
    (void)fd;
    (void)length;
    errno = EIO;
    return -1;
}
CODE
"$compiler" -shared -fPIC -O2 -o "$world/cut.so" "$world/cut.c"
chmod 755 "$world/cut.so"
fresh
day=$(date +%d)
last_year=$(printf '%02d' $(((10#$(date +%y) + 99) % 100)))
printf '%s\r\n' "---------- 01/$day/$last_year" \
    "14:02 OLD CALLER [REGULAR] - SPRINGFIELD, IL at 2400 bps 01/$day/$last_year" \
    "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left" \
    "09:00 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps $today" >"$node/NODE1.LOG"
status=0
(cd "$node" && LD_PRELOAD="$world/cut.so" as_sysop "$program" NODE1.CFG >/dev/null 2>"$world/.err") ||
    status=$?
read_err
[ "$status" = 57 ] || fail "the failed cut: exit status $status"
[[ "$told" == "daytally: scan file $node/ACTSCAN.DAT: input/output error" ]] ||
    fail "the failed cut: the failure line: $told"

# 5. A fault's signal sent by another process (the hook's shell, a child of the run's), once
# the run holds its lock and has made the bulletin's temporary.
for signal in ABRT BUS FPE ILL SEGV TRAP; do
    fresh
    hooked_sysop_run "$node" "DAYTALLY_AFTER_TEMPORARY=kill -s $signal \$PPID; sleep 5" -- NODE1.CFG
    [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit status $status"
    [ -z "$(temporaries_in "$node")" ] || fail "SIG$signal: left $(temporaries_in "$node")"
    [ ! -e "$node/ACTSCAN.LCK" ] || fail "SIG$signal: left the lock file"
    check "SIG$signal: the old bulletin stays" old_bulletin "$node/NODE1.BBS"
done

finish "a run's files keep private lines private, and its words and its end tell what happened"
