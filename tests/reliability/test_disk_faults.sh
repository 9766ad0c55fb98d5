#!/usr/bin/env bash
# A full disk and a write-protected disk, made as small file systems in a private mount
# namespace: the run ends with 61 or 70 and its report, the old bulletin stays whole and no
# temporary file is left beside it. Skips (77) where mounts cannot be made.
# shellcheck source-path=SCRIPTDIR source=private_mounts.sh
source "$(dirname "$0")/private_mounts.sh"
script_at_exit 'for m in "$work"/*; do mountpoint -q "$m" && umount "$m"; done'

script_go_on=1

today=$(date +%m/%d/%y)
old=$'the old bulletin\r'

# A log of today with two calls.
write_log() {
    printf '%s\r\n' "---------- $today" \
        "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps $today" \
        "      Bulletin #1 read" \
        "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left" \
        "15:02 JANE DOE [REGULAR] - NORFOLK, VA at 9600 bps $today" \
        "15:35 Off by DROPPING CARRIER - Time Logged: 33 with 27 left" >"$1"
}

write_config() {  # file, log path, display path
    printf '%s\r\n' "$2" "The Test Board" "Sam SysOp" "$3" "Y" >"$1"
}

# A tmpfs of 64 KiB at DIR.
small_disk() {
    mkdir -p "$1"
    mount -t tmpfs -o size=64k,mode=0755 tmpfs "$1" 2>/dev/null || skip "tmpfs cannot be mounted here"
}

fill_up() {
    dd if=/dev/zero of="$1/filler" bs=4096 2>/dev/null || true
}

report() {  # code, message
    printf 'ERROR  --  ERROR  --  ERROR!\nThe following error has occured!  %s\n%s\n' "$1" "$2"
}

# Runs the node in DIR and checks status, report and the old bulletin at BULLETIN.
expect_failure() {  # name, dir, code, message, bulletin, directory that must hold no temporary
    local name=$1 dir=$2 code=$3 message=$4 bulletin=$5 quiet=$6 status=0
    (cd "$dir" && "$program" NODE1.CFG >"$work/out" 2>"$work/err") || status=$?
    [ "$status" = "$code" ] || fail "$name: exit status $status, wanted $code"
    # The report's rows, then the failure's own line.
    [ "$(sed '$d' "$work/err")" = "$(report "$code" "$message")" ] || fail "$name: report $(cat "$work/err")"
    [[ "$(tail -n 1 "$work/err")" == "daytally: "* ]] || fail "$name: no line telling the failure"
    [ ! -s "$work/out" ] || fail "$name: printed on stdout"
    [ "$(cat "$bulletin")" = "$old" ] || fail "$name: the old bulletin changed"
    local extra
    extra=$(find "$quiet" -maxdepth 1 -name '.*' ! -name . -print -quit)
    [ -z "$extra" ] || fail "$name: temporary file $extra left"
}

# 61: the display file's disk is full; the scan file and the log are elsewhere.
mkdir -p "$work/node1"
small_disk "$work/full"
printf '%s\n' "$old" >"$work/full/TODAY.BBS"
fill_up "$work/full"
write_log "$work/node1/ACTIVITY.LOG"
write_config "$work/node1/NODE1.CFG" ACTIVITY.LOG "$work/full/TODAY.BBS"
expect_failure "display on a full disk" "$work/node1" 61 "DISK FULL!" "$work/full/TODAY.BBS" "$work/full"
[ "$(ls "$work/full")" = "$(printf 'TODAY.BBS\nfiller')" ] || fail "full disk: $(ls -A "$work/full")"
[ -s "$work/node1/ACTSCAN.DAT" ] || fail "full disk: the scan file is not left with the scanned lines"

# 61: the scan file's disk (the current directory) is full.
small_disk "$work/fullhere"
mkdir -p "$work/out1"
printf '%s\n' "$old" >"$work/out1/TODAY.BBS"
write_log "$work/fullhere/ACTIVITY.LOG"
write_config "$work/fullhere/NODE1.CFG" ACTIVITY.LOG "$work/out1/TODAY.BBS"
fill_up "$work/fullhere"
expect_failure "scan file on a full disk" "$work/fullhere" 61 "DISK FULL!" "$work/out1/TODAY.BBS" "$work/out1"

# 70: the display file's disk is write-protected.
small_disk "$work/locked"
printf '%s\n' "$old" >"$work/locked/TODAY.BBS"
mount -o remount,ro "$work/locked"
mkdir -p "$work/node2"
write_log "$work/node2/ACTIVITY.LOG"
write_config "$work/node2/NODE1.CFG" ACTIVITY.LOG "$work/locked/TODAY.BBS"
expect_failure "display on a write-protected disk" "$work/node2" 70 "DISK WRITE PROTECTED!" \
    "$work/locked/TODAY.BBS" "$work/locked"

# 70: the current directory is write-protected, so the scan file cannot be made.
small_disk "$work/lockedhere"
mkdir -p "$work/out2"
printf '%s\n' "$old" >"$work/out2/TODAY.BBS"
write_log "$work/lockedhere/ACTIVITY.LOG"
write_config "$work/lockedhere/NODE1.CFG" ACTIVITY.LOG "$work/out2/TODAY.BBS"
mount -o remount,ro "$work/lockedhere"
expect_failure "scan file on a write-protected disk" "$work/lockedhere" 70 \
    "DISK WRITE PROTECTED!" "$work/out2/TODAY.BBS" "$work/out2"

# The same node runs to the end once its disk has room again.
rm "$work/full/filler"
status=0
(cd "$work/node1" && "$program" NODE1.CFG >/dev/null 2>&1) || status=$?
[ "$status" = 0 ] || fail "after making room: exit status $status"
head -c 9 "$work/full/TODAY.BBS" | grep '^@CLS@@1F@' >/dev/null || fail "after making room: no new bulletin"
[ ! -e "$work/node1/ACTSCAN.DAT" ] || fail "after making room: the scan file is left"

finish "disk faults"
