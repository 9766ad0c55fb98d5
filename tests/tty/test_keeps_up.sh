#!/usr/bin/env bash
# The terminal keeps up with the run: a run waiting for another run's lock shows its scan status
# line while it waits, and a log that comes slowly (a FIFO fed a line at a time) shows the count
# going up and the spinner turning through its shapes, not a screen left standing.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# The spinner's shapes are one character each, but more than one byte.
export LC_ALL=C.UTF-8
command -v flock >/dev/null || { echo "SKIP: flock is missing"; exit 77; }

today=$(date +%m/%d/%y)
printf '%s\r\n' NODE1.LOG "The BBS" "The SysOp" OUT.BBS Y >"$tty_dir/NODE1.CFG"
printf '%s\r\n' "---------- $today" "14:02 A CALLER [REGULAR] - TOWN at 2400 bps $today" \
    "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left" >"$tty_dir/NODE1.LOG"

tty_begin

# Another run holds the directory's lock: the waiting run shows where it stands.
flock -x "$tty_dir" -c "touch '$tty_dir/held'; sleep 3" &
holder=$!
for _ in $(seq 100); do
    [ -e "$tty_dir/held" ] && break
    sleep 0.05
done
tty_run "$tty_program NODE1.CFG"
tty_wait_for "Scanning [ ] Activity Log"
[ -e "$tty_dir/OUT.BBS" ] && tty_fail "the run went on while the lock was held"
wait "$holder"
tty_wait_for "Completed!"
tty_run_and_wait 'echo $? >exit'
[ "$(cat "$tty_dir/exit")" = 0 ] || tty_fail "exit status $(cat "$tty_dir/exit") after the wait"

# A log that comes a line at a time: the screen follows it.
tty_run "clear"
rm -f "$tty_dir/NODE1.LOG" "$tty_dir/OUT.BBS"
mkfifo "$tty_dir/NODE1.LOG"
tty_run "$tty_program NODE1.CFG"
(
    printf '%s\r\n' "---------- $today"
    for i in $(seq 300); do
        printf '%s\r\n' "      detail line $i"
        sleep 0.01
    done
) >"$tty_dir/NODE1.LOG" &
feeder=$!
spinners="" counts=""
for _ in $(seq 40); do
    row=$(tty_row 1)
    spinners+="${row:10:1}"$'\n'
    counts+="${row:39}"$'\n'
    sleep 0.07
done
wait "$feeder"
tty_wait_for "Completed!"
[ "$(grep -v '^$' <<<"$spinners" | sort -u | wc -l)" -ge 3 ] ||
    tty_fail "the spinner showed only: $(sort -u <<<"$spinners" | tr '\n' ' ')"
[ "$(grep 'Reading Line' <<<"$counts" | sort -u | wc -l)" -ge 5 ] ||
    tty_fail "the count stood still: $(sort -u <<<"$counts" | tr '\n' '|')"
