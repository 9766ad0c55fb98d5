#!/usr/bin/env bash
# Ctrl+C, Ctrl+\ and SIGTERM in the middle of a normal run in a terminal: the run ends by the
# signal, the terminal is in its normal mode again, the bulletin is the old one or the complete
# new one, and no temporary file is left beside it.
# shellcheck source-path=SCRIPTDIR source=../tty/lib.sh
source "$(dirname "$0")/../tty/lib.sh"

today=$(date +%m/%d/%y)
old=$'the old bulletin\r'
# The configuration of a node whose log is $1.
config() {
    printf '%s\r\n' "$1" "The Test Board" "Sam SysOp" TODAY.BBS Y
}

# A log of N calls of five lines each.
make_log() {
    awk -v calls="$1" -v day="$today" 'BEGIN {
        printf "---------- %s\r\n", day
        for (i = 0; i < calls; i++) {
            printf "14:02 CALLER %d [REGULAR] - NORFOLK, VA at 2400 bps %s\r\n", i % 1000, day
            printf "      Bulletin #2 read\r\n      Listed new files\r\n14:03 EVENT mail\r\n"
            printf "14:35 Signed off NORMALLY - Time Logged: %d with 27 left\r\n", i % 60
        }
    }'
}

program_pid() {
    tty_program_pid
}

fresh_pane() {  # name, log
    tty_fresh_server "interrupt-run-$1"
    config "$2" >"$tty_dir/NODE1.CFG"
    printf '%s\n' "$old" >"$tty_dir/TODAY.BBS"
    tty_begin
}

# Sends the signal the way a SysOp would: Ctrl+C or Ctrl+\ typed, or SIGTERM from elsewhere.
interrupt() {
    case $1 in
        INT) tty_press C-c ;;
        QUIT) tty_press 'C-\' ;;
        *) kill -s "$1" "$(program_pid)" ;;
    esac
}

# The run, with no core dump after Ctrl+\.
start_run() {
    tty_run "ulimit -c 0; $tty_program node1.cfg"
}

expect_clean_end() {  # signal, bulletins allowed
    local signal=$1
    tty_wait_for '$'
    tty_run_and_wait 'echo $? >exit'
    local status
    status=$(cat "$tty_dir/exit")
    [ "$status" = $((128 + $(kill -l "$signal"))) ] || [ "$status" = 0 ] ||
        tty_fail "exit status $status after SIG$signal"
    local stray
    stray=$(find "$tty_dir" -mindepth 1 -printf '%f\n' |
        grep -vxE 'exit|status|modes|NODE1.(CFG|LOG|FIFO)|TODAY.BBS|ACTSCAN.DAT')
    [ -z "$stray" ] || tty_fail "left beside the bulletin: $stray"
    tty_expect_sane_terminal
}

# 1. Interrupted while it waits for more of the log (a FIFO that this script keeps open).
for signal in INT QUIT TERM; do
    fresh_pane "fifo-$signal" NODE1.FIFO
    mkfifo "$tty_dir/NODE1.FIFO"
    exec 3<>"$tty_dir/NODE1.FIFO"
    make_log 100 >&3
    # A line now and then, so the screen keeps moving while the run waits for the next one: the
    # time between them is the point, not a wait for something.
    (for _ in $(seq 400); do
        printf '      Listed new files\r\n'
        sleep 0.05
    done) >&3 &
    feeder=$!
    start_run
    tty_wait_for 'Reading Line:'
    # Waiting for the next line: asleep in its read of the FIFO.
    wait_until 10 eval 'blocked_in_read $(program_pid)' || tty_fail "the run never waited for the log"
    interrupt "$signal"
    expect_clean_end "$signal"
    kill "$feeder" 2>/dev/null || true
    wait "$feeder" 2>/dev/null || true
    exec 3>&-
    [ "$(cat "$tty_dir/exit")" = $((128 + $(kill -l "$signal"))) ] ||
        tty_fail "SIG$signal did not end the waiting run"
    [ "$(cat "$tty_dir/TODAY.BBS")" = "$old" ] || tty_fail "the old bulletin changed"
done

# 2. Interrupted at a random moment of a run over a large log.
reference=$(script_temporary_directory)
script_remove_at_exit "$reference"
make_log 200000 >"$reference/NODE1.LOG"
config NODE1.LOG >"$reference/NODE1.CFG"
(cd "$reference" && "$tty_program" NODE1.CFG >/dev/null) || tty_fail "the reference run failed"
signals=(INT QUIT TERM)
for round in 1 2 3 4 5 6; do
    signal=${signals[round % 3]}
    fresh_pane "random-$round" NODE1.LOG
    cp "$reference/NODE1.LOG" "$tty_dir/NODE1.LOG"
    start_run
    tty_wait_for 'Reading Line:'
    # A moment chosen at random, 0 to 0.5 s into the scan: time passing is the point here.
    sleep "0.$((RANDOM % 6))"
    interrupt "$signal"
    expect_clean_end "$signal"
    bulletin_ok=0
    cmp -s "$tty_dir/TODAY.BBS" "$reference/TODAY.BBS" && bulletin_ok=1
    [ "$(cat "$tty_dir/TODAY.BBS")" = "$old" ] && bulletin_ok=1
    [ "$bulletin_ok" = 1 ] || tty_fail "round $round: the bulletin is neither the old nor the new one"
done
echo "PASS: interrupted runs in a terminal"
