#!/usr/bin/env bash
# A display file that is a FIFO shows the writing phase's progress as it is written: while the
# reader has not read yet and the run waits to write the rest of a bulletin larger than the
# FIFO holds, the pane shows the count of every sign-off line written, not the scan's screen.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

today=$(date +%m/%d/%y)
printf '%s\r\n' NODE1.LOG "The BBS" "The SysOp" OUT.BBS Y >"$tty_dir/NODE1.CFG"
{
    printf '%s\r\n' "---------- $today"
    for i in $(seq 1000); do
        printf '%s\r\n' "14:02 CALLER $i [REGULAR] - TOWN at 2400 bps $today" \
            "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left"
    done
} >"$tty_dir/NODE1.LOG"
mkfifo "$tty_dir/OUT.BBS"

tty_begin
# The reader opens the FIFO, then reads only once the test says so.
(exec 3<"$tty_dir/OUT.BBS" && wait_until 60 test -e "$tty_dir/go" && cat <&3 >"$tty_dir/read") \
    </dev/null >/dev/null 2>&1 &
reader=$!
trap 'kill "$reader" 2>/dev/null; tty_end' EXIT
tty_run "$tty_program NODE1.CFG; echo \$? >exit"
tty_wait_for "Writing Line: 1000"
tty_screen | grep -F "Completed!" >/dev/null && tty_fail "the run completed before its bulletin was read"
touch "$tty_dir/go"
wait "$reader"
tty_wait_for "Completed!"
# The box is drawn before the run ends and the shell writes its status.
wait_until 10 test -s "$tty_dir/exit" || tty_fail "the run never ended"
[ "$(cat "$tty_dir/exit")" = 0 ] || tty_fail "exit status $(cat "$tty_dir/exit")"
[ "$(grep -c 'CALLER' "$tty_dir/read")" = 1000 ] || tty_fail "the reader got $(grep -c CALLER "$tty_dir/read") caller lines"
echo "PASS: a FIFO display file shows the writing progress as it is written"
