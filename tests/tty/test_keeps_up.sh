#!/usr/bin/env bash
# The terminal keeps up with the run: a run waiting for another run's lock shows its scan status
# line and on row 3 what it waits for (gone once the lock comes), and a log that comes slowly (a
# FIFO fed a line at a time) shows the count going up and the spinner turning through its
# shapes, not a screen left standing.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# The spinner's shapes are one character each, but more than one byte.
export LC_ALL=C.UTF-8

today=$(date +%m/%d/%y)
printf '%s\r\n' NODE1.LOG "The BBS" "The SysOp" OUT.BBS Y >"$tty_dir/NODE1.CFG"
printf '%s\r\n' "---------- $today" "14:02 A CALLER [REGULAR] - TOWN at 2400 bps $today" \
    "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left" >"$tty_dir/NODE1.LOG"

tty_begin

# Another run holds the directory's lock: it scans a log (a FIFO) whose writer stays silent.
# The waiting run shows where it stands, and row 3 says what it waits for until the lock comes.
start_lock_holder "$tty_program" "$tty_dir" || tty_fail "the holding run never began its scan"
tty_run "$tty_program NODE1.CFG"
tty_wait_for "Scanning [ ] Activity Log"
# The run is waiting: it sleeps between its tries of the lock, and row 3 says so.
wait_until 10 eval 'sleeps_between_tries "$(tty_program_pid)"' || tty_fail "the run does not wait for the lock"
tty_wait_for_row 3 "Waiting for the run that holds ACTSCAN.DAT in $(cd "$tty_dir" && pwd -P) ..."
[ -e "$tty_dir/OUT.BBS" ] && tty_fail "the run went on while the lock was held"
release_lock_holder || tty_fail "the holding run failed"
tty_wait_for "Completed!"
tty_row 3 | grep Waiting >/dev/null && tty_fail "row 3 still says that the run waits: $(tty_row 3)"
tty_run_and_wait 'echo $? >exit'
[ "$(cat "$tty_dir/exit")" = 0 ] || tty_fail "exit status $(cat "$tty_dir/exit") after the wait"

# A log that comes a line at a time: the screen follows it, each line shown before the next is
# written.
tty_run "clear"
rm -f "$tty_dir/NODE1.LOG" "$tty_dir/OUT.BBS"
mkfifo "$tty_dir/NODE1.LOG"
tty_run "$tty_program NODE1.CFG"
# Opened for reading too, so that the open does not wait for the run's.
exec 3<>"$tty_dir/NODE1.LOG"
printf '%s\r\n' "---------- $today" >&3
# The count shown, once it is no longer the one before: the line written has been read.
shown_count() {
    local row
    row=$(tty_row 1)
    [[ "$row" == *"Reading Line: "* ]] && count=${row##*Reading Line: } && [ "$count" != "$1" ]
}
count=""
wait_until 10 shown_count "" || tty_fail "the first line was not counted"
spinners="" counts="$count"$'\n'
for i in $(seq 2 12); do
    printf '%s\r\n' "      detail line $i" >&3
    wait_until 10 shown_count "$count" || tty_fail "line $i was not counted"
    row=$(tty_row 1)
    spinners+="${row:10:1}"$'\n'
    counts+="$count"$'\n'
done
exec 3>&-
tty_wait_for "Completed!"
[ "$(grep -v '^$' <<<"$spinners" | sort -u | wc -l)" -ge 3 ] ||
    tty_fail "the spinner showed only: $(sort -u <<<"$spinners" | tr '\n' ' ')"
[ "$(sort -u <<<"$counts" | wc -l)" -ge 5 ] || tty_fail "the count stood still: $(tr '\n' '|' <<<"$counts")"
