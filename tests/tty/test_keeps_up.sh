#!/usr/bin/env bash
# The terminal keeps up with the run: a run waiting for another run's lock shows its scan status
# line while it waits, and a log that comes slowly (a FIFO fed a line at a time) shows the count
# going up and the spinner turning through its shapes, not a screen left standing.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# The spinner's shapes are one character each, but more than one byte.
export LC_ALL=C.UTF-8
need_commands flock

today=$(date +%m/%d/%y)
printf '%s\r\n' NODE1.LOG "The BBS" "The SysOp" OUT.BBS Y >"$tty_dir/NODE1.CFG"
printf '%s\r\n' "---------- $today" "14:02 A CALLER [REGULAR] - TOWN at 2400 bps $today" \
    "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left" >"$tty_dir/NODE1.LOG"

tty_begin

# Another run holds the directory's lock until it is told to let go: a line written into its
# FIFO, which lives outside the test directory.
holder_dir=$(script_temporary_directory)
script_remove_at_exit "$holder_dir"
mkfifo "$holder_dir/let-go"
flock -x "$tty_dir" -c "touch '$holder_dir/held'; read -r _ <'$holder_dir/let-go'" &
holder=$!
script_at_exit "pkill -P $holder 2>/dev/null; kill $holder 2>/dev/null"
wait_until 10 test -e "$holder_dir/held" || tty_fail "the holder never took the lock"
tty_run "$tty_program NODE1.CFG"
tty_wait_for "Scanning [ ] Activity Log"
# The run is waiting: it sleeps between its tries of the lock.
wait_until 10 eval 'sleeps_between_tries "$(tty_program_pid)"' || tty_fail "the run does not wait for the lock"
[ -e "$tty_dir/OUT.BBS" ] && tty_fail "the run went on while the lock was held"
echo >"$holder_dir/let-go"
wait "$holder"
tty_wait_for "Completed!"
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
