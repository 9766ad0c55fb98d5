#!/usr/bin/env bash
# 8. Every signal that ends a run by default ends it cleanly. While the run waits for more of its
# log (a FIFO that this script feeds), each of SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
# SIGPROF, SIGVTALRM, SIGIO, SIGPWR, SIGSYS and the real-time signals ends it by that same
# signal, like SIGINT, with the old bulletin in place and no temporary or lock file left. A run
# started with a signal ignored (nohup for a hang-up) keeps ignoring it and ends with the new
# bulletin. A file-size limit is no signal but error 61, with the old
# bulletin and no temporary file left.
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
program=$(script_program "$@")
# SIGQUIT, SIGXCPU and SIGSYS end a process with a core dump by default; none is wanted here.
ulimit -c 0

work=$(script_temporary_directory)
script_remove_at_exit "$work"
feeder_open=0
script_at_exit '[ "$feeder_open" = 0 ] || exec 3>&-'

script_go_on=1

today=$(date +%m/%d/%y)
old=$'the old bulletin\r'
calls() {  # count
    awk -v calls="$1" -v day="$today" 'BEGIN {
        for (i = 0; i < calls; i++) {
            printf "14:02 CALLER %d [REGULAR] - NORFOLK, VA at 2400 bps %s\r\n", i, day
            printf "14:35 Signed off NORMALLY - Time Logged: %d with 27 left\r\n", i % 60
        }
    }'
}

fresh() {  # log path in the configuration
    find "$work" -mindepth 1 -delete
    printf '%s\r\n' "$1" "The Test Board" "Sam SysOp" TODAY.BBS Y >"$work/NODE1.CFG"
    printf '%s\n' "$old" >"$work/TODAY.BBS"
}

# What a run leaves beside the bulletin: everything but the node's own files and the scan file.
stray() {
    find "$work" -mindepth 1 -printf '%f\n' |
        grep -vxE 'NODE1\.(CFG|LOG|FIFO)|TODAY\.BBS|ACTSCAN\.DAT|out|err' || true
}

# Starts the run on a FIFO log with its first lines fed, and waits until it scans: it has made
# its scan file. $1 names signals to ignore when the run starts ("" for none); $2 a program that
# starts it instead of a plain exec (nohup).
start_on_fifo() {
    fresh NODE1.FIFO
    mkfifo "$work/NODE1.FIFO"
    exec 3<>"$work/NODE1.FIFO"
    feeder_open=1
    printf '%s\r\n' "---------- $today" >&3
    calls 10 >&3
    (
        cd "$work"
        for s in $1; do trap '' "$s"; done
        exec ${2:+"$2"} "$program" NODE1.CFG >out 2>err 3>&-
    ) &
    run=$!
    wait_until 10 test -e "$work/ACTSCAN.DAT" || fail "the run never began its scan"
}

# Ends the log and waits for the run; its exit status in $status.
finish_run() {
    exec 3>&-
    feeder_open=0
    status=0
    wait "$run" || status=$?
}

for signal in QUIT ALRM USR1 USR2 XCPU INT TERM HUP PROF VTALRM IO PWR SYS RTMIN RTMIN+1 RTMAX; do
    start_on_fifo ""
    kill -s "$signal" "$run"
    finish_run
    [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit status $status"
    [ "$(cat "$work/TODAY.BBS")" = "$old" ] || fail "SIG$signal: the old bulletin changed"
    [ -z "$(stray)" ] || fail "SIG$signal: left $(stray)"
    [ ! -e "$work/ACTSCAN.LCK" ] || fail "SIG$signal: left the lock file"
done

for signal in HUP INT QUIT USR1; do
    start_on_fifo "$signal"
    kill -s "$signal" "$run"
    calls 5 >&3
    finish_run
    [ "$status" = 0 ] || fail "SIG$signal received ignored: exit status $status"
    [ "$(grep -c '@0B@CALLER' "$work/TODAY.BBS")" = 15 ] || fail "SIG$signal received ignored: no new bulletin"
    [ -z "$(stray)" ] || fail "SIG$signal received ignored: left $(stray)"
done

start_on_fifo "" nohup
kill -s HUP "$run"
finish_run
[ "$status" = 0 ] || fail "nohup: exit status $status"
[ "$(grep -c '@0B@CALLER' "$work/TODAY.BBS")" = 10 ] || fail "nohup: no new bulletin"

# A limit of one 1024-byte block: the bulletin (2.5 KB) cannot be written, then the scan file.
report=$(printf 'ERROR  --  ERROR  --  ERROR!\nThe following error has occured!  61\nDISK FULL!')
for count in 1 100; do
    fresh NODE1.LOG
    { printf '%s\r\n' "---------- $today"; calls "$count"; } >"$work/NODE1.LOG"
    status=0
    (cd "$work" && ulimit -f 1 && exec "$program" NODE1.CFG >out 2>err) || status=$?
    what="a file-size limit with $count calls"
    [ "$status" = 61 ] || fail "$what: exit status $status"
    [ "$(sed '$d' "$work/err")" = "$report" ] || fail "$what: report $(cat "$work/err")"
    [[ "$(tail -n 1 "$work/err")" == "daytally: "* ]] || fail "$what: no line telling the failure"
    [ "$(cat "$work/TODAY.BBS")" = "$old" ] || fail "$what: the old bulletin changed"
    [ -z "$(stray)" ] || fail "$what: left $(stray)"
done

finish "every signal that ends a run ends it cleanly"
