#!/usr/bin/env bash
# A FIFO whose other end is held open and left idle holds a run up no longer than the lock
# wait's 60 s, lock and all, in a 2775 node directory:
# 1. the SysOp's display FIFO (0644 under umask 022), opened by an outsider who shrinks its
#    buffer and never reads: 24, "its reader read nothing for 60 s";
# 2. the SysOp's FIFO log (0660), opened for writing by a member who writes nothing: 24, "its
#    writer wrote nothing for 60 s".
# Either way the lock file goes with the run and the old bulletin stays. Slow by nature (both
# wait out the bound side by side): labelled "slow" in ctest.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"
compiler=${CC:-cc}
need_commands "$compiler"
# A reader that opens a FIFO (before any writer), shrinks its buffer to a page, says so and
# never reads.
cat >"$world/idle_reader.c" <<'CODE'
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fd = open(argv[1], O_RDONLY | O_NONBLOCK);
    if (fd < 0 || fcntl(fd, F_SETPIPE_SZ, 4096) < 0) return 1;
    puts("ready");
    fflush(stdout);
    for (;;) pause();
}
CODE
"$compiler" -O2 -o "$world/idle_reader" "$world/idle_reader.c"
chmod 755 "$world/idle_reader"

outsider_uid=4104  # in no group of the BBS's
pids=()
# shellcheck disable=SC2016  # expanded when the cleanup runs
world_cleanup+=('for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done')

fresh() {  # dir
    write_config "$1/NODE1.CFG" NODE1.LOG NODE1.BBS
    give "$sysop_uid" 0640 "$1/NODE1.CFG"
}

# 1. The display FIFO.
display=$(shared_dir display 2775)
fresh "$display"
# A day of 300 calls: a bulletin far larger than a pipe's smallest buffer.
write_busy_log "$display/NODE1.LOG" 300
give "$sysop_uid" 0644 "$display/NODE1.LOG"
(umask 022 && as_sysop mkfifo "$display/NODE1.BBS")
(exec setpriv --reuid="$outsider_uid" --regid="$outsider_uid" --clear-groups -- \
    "$world/idle_reader" "$display/NODE1.BBS" >"$world/reader.out") &
pids+=($!)
wait_until 10 grep -q ready "$world/reader.out" || fail "the outsider never opened the display FIFO"

# 2. The log FIFO.
log=$(shared_dir log 2775)
fresh "$log"
printf 'the old bulletin\r\n' >"$log/NODE1.BBS"
give "$sysop_uid" 0664 "$log/NODE1.BBS"
as_sysop mkfifo -m 0660 "$log/NODE1.LOG"
(cd "$log" && exec setpriv --reuid="$hostile_uid" --regid="$bbs_group" --clear-groups -- \
    sh -c 'exec 3>NODE1.LOG; exec sleep 600') &
pids+=($!)

# Both runs at once, each bounded well past the 60 s it should take.
bounded_run() {  # dir, file for its status
    local status=0
    (cd "$1" && timeout -s KILL 120 setpriv --reuid="$sysop_uid" --regid="$bbs_group" \
        --clear-groups -- "$program" NODE1.CFG >/dev/null 2>"$2.err") || status=$?
    echo "$status" >"$2"
}
start=$SECONDS
bounded_run "$display" "$world/display.status" &
first=$!
bounded_run "$log" "$world/log.status" &
wait "$first" $!
waited=$((SECONDS - start))

[ "$(cat "$world/display.status")" = 24 ] || fail "the display FIFO: exit status $(cat "$world/display.status")"
grep -q '^daytally: display file NODE1.BBS (line 4 of NODE1.CFG): its reader read nothing for 60 s$' \
    "$world/display.status.err" || fail "the display FIFO: $(cat "$world/display.status.err")"
[ ! -e "$display/ACTSCAN.LCK" ] || fail "the display FIFO: the lock file was left"

[ "$(cat "$world/log.status")" = 24 ] || fail "the log FIFO: exit status $(cat "$world/log.status")"
grep -q '^daytally: activity log NODE1.LOG (line 1 of NODE1.CFG): its writer wrote nothing for 60 s$' \
    "$world/log.status.err" || fail "the log FIFO: $(cat "$world/log.status.err")"
[ ! -e "$log/ACTSCAN.LCK" ] || fail "the log FIFO: the lock file was left"
[ "$(cat "$log/NODE1.BBS")" = $'the old bulletin\r' ] || fail "the log FIFO: the bulletin changed"
[ "$waited" -ge 55 ] || fail "gave up after $waited s, before the bound"

finish "an idle reader or writer of a FIFO holds a run up for 60 s at most (${waited} s)"
