#!/usr/bin/env bash
# Run by hand, as root (not in CI: it takes minutes and its counts depend on the machine):
#   bash tests/reliability/chaos_shared.sh build/daytally [seconds per directory, 60]
# Four workers start single runs of three nodes and board runs of all three, as the SysOp, in
# one 2775 and then one 1775 directory, and end each at a random moment with TERM, INT, HUP or
# KILL, or let it run out; two readers poll every bulletin meanwhile. Counted:
#   torn   a bulletin read that is none of the whole bulletins its runs write;
#   lost   a bulletin missing when read, or a run that ended with 0 whose bulletin is not whole;
#   litter what stays once one clean run of each node and of the board has followed the chaos:
#          temporaries, ACTSCAN.DAT, ACTSCAN.LCK;
#   odd    a run that ended otherwise than by success or one of the four signals.
# Ends with 0 when torn, lost, litter and odd are all 0.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"
seconds=${2:-60}
ulimit -c 0

# A node directory of three nodes; the board's bulletin is node 1's.
set_up() {  # dir
    for n in 1 2 3; do
        write_busy_log "$1/NODE$n.LOG" 20000 "CALLER OF NODE $n"
        write_config "$1/NODE$n.CFG" "NODE$n.LOG" "NODE$n.BBS"
        give "$sysop_uid" 0640 "$1/NODE$n.CFG"
        give "$sysop_uid" 0644 "$1/NODE$n.LOG"
    done
}

# The whole bulletins, as clean runs write them: md5 sums, one a line, in $world/whole.
reference=$(mktemp -d "$world/reference-XXXXXX")
chmod 777 "$reference"
set_up "$reference"
: >"$world/whole"
for args in NODE1.CFG NODE2.CFG NODE3.CFG "NODE1.CFG NODE2.CFG NODE3.CFG"; do
    # shellcheck disable=SC2086  # the arguments, split
    (cd "$reference" && as_sysop "$program" $args >/dev/null) || { echo "FAIL: a reference run failed" >&2; exit 1; }
    md5sum <"$reference/NODE1.BBS" >>"$world/whole"
done
for n in 2 3; do md5sum <"$reference/NODE$n.BBS" >>"$world/whole"; done
sort -u -o "$world/whole" "$world/whole"

signals=(TERM INT HUP KILL)

# One worker: runs until the time is up, each run ended by a random signal or left to finish.
# Writes a line per run: the arguments and the exit status, into its file.
worker() {  # dir, until (SECONDS), out file
    set -m  # its runs in process groups of their own, so that SIGINT is not ignored in them
    local dir=$1 until=$2 out=$3 run status args
    while [ "$SECONDS" -lt "$until" ]; do
        case $((RANDOM % 4)) in
            0) args="NODE1.CFG" ;;
            1) args="NODE2.CFG" ;;
            2) args="NODE3.CFG" ;;
            *) args="NODE1.CFG NODE2.CFG NODE3.CFG" ;;
        esac
        # shellcheck disable=SC2086  # the arguments, split
        (cd "$dir" && exec setpriv --reuid="$sysop_uid" --regid="$bbs_group" --clear-groups -- \
            "$program" $args >/dev/null 2>&1) &
        run=$!
        if [ $((RANDOM % 3)) != 0 ]; then
            sleep "0.0$(printf '%02d' $((RANDOM % 30)))"
            kill -s "${signals[$((RANDOM % 4))]}" "$run" 2>/dev/null || true
        fi
        status=0
        wait "$run" || status=$?
        echo "$args:$status" >>"$out"
    done
}

# One reader: reads every bulletin until the time is up; a line per read: whole, torn or lost.
reader() {  # dir, until, out file
    local dir=$1 until=$2 out=$3 n sum
    while [ "$SECONDS" -lt "$until" ]; do
        for n in 1 2 3; do
            if ! sum=$(md5sum <"$dir/NODE$n.BBS" 2>/dev/null); then
                echo "lost NODE$n.BBS" >>"$out"
            elif grep -qxF -- "$sum" "$world/whole"; then
                echo whole >>"$out"
            else
                echo "torn NODE$n.BBS" >>"$out"
            fi
        done
    done
}

total_runs=0 total_reads=0 torn=0 lost=0 litter=0 odd=0
for mode in 2775 1775; do
    dir=$(shared_dir "chaos$mode" "$mode")
    set_up "$dir"
    for n in 1 2 3; do cp "$reference/NODE$n.BBS" "$dir/NODE$n.BBS"; give "$sysop_uid" 0644 "$dir/NODE$n.BBS"; done
    until=$((SECONDS + seconds))
    rm -f "$world"/runs.* "$world"/reads.*
    pids=()
    for w in 1 2 3 4; do worker "$dir" "$until" "$world/runs.$w" 2>/dev/null & pids+=($!); done
    for r in 1 2; do reader "$dir" "$until" "$world/reads.$r" & pids+=($!); done
    wait "${pids[@]}"
    runs=$(cat "$world"/runs.* | wc -l)
    reads=$(cat "$world"/reads.* | wc -l)
    dir_torn=$(cat "$world"/reads.* | grep -c '^torn' || true)
    dir_lost=$(cat "$world"/reads.* | grep -c '^lost' || true)
    by_status=$(cut -d: -f2 "$world"/runs.* | sort -n | uniq -c | awk '{printf "%s%s x%s", sep, $2, $1; sep=", "}')
    dir_odd=$(cut -d: -f2 "$world"/runs.* | grep -cvxE '0|129|130|137|143' || true)
    # A run that ended with 0 left a whole bulletin behind it, unless a later run replaced it:
    # what stands now must be whole.
    for n in 1 2 3; do
        if ! sum=$(md5sum <"$dir/NODE$n.BBS" 2>/dev/null) || ! grep -qxF -- "$sum" "$world/whole"; then
            dir_lost=$((dir_lost + 1))
            echo "after the chaos, NODE$n.BBS is not whole" >&2
        fi
    done
    # One clean run of each, then nothing may be left.
    for args in NODE1.CFG NODE2.CFG NODE3.CFG "NODE1.CFG NODE2.CFG NODE3.CFG"; do
        # shellcheck disable=SC2086  # the arguments, split
        (cd "$dir" && as_sysop "$program" $args >/dev/null 2>&1) || { dir_odd=$((dir_odd + 1)); echo "the clean run $args failed" >&2; }
    done
    left=$(find "$dir" -mindepth 1 \( -name '.*' -o -name 'ACTSCAN.*' -o -iname 'actscan.*' \) -printf '%f\n')
    dir_litter=$(printf '%s' "$left" | grep -c . || true)
    [ -z "$left" ] || echo "left in the $mode directory: $left" >&2
    echo "$mode directory, $seconds s: $runs runs ($by_status), $reads reads: torn $dir_torn, lost $dir_lost, litter $dir_litter, odd $dir_odd"
    total_runs=$((total_runs + runs))
    total_reads=$((total_reads + reads))
    torn=$((torn + dir_torn)); lost=$((lost + dir_lost)); litter=$((litter + dir_litter)); odd=$((odd + dir_odd))
done
echo "all: $total_runs runs, $total_reads reads: torn $torn, lost $lost, litter $litter, odd $odd"
[ $((torn + lost + litter + odd)) = 0 ]
