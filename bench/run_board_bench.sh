#!/usr/bin/env bash
# A board run against a single run over as many lines, and the board run's peak memory.
#
#   bench/run_board_bench.sh [path/to/daytally]     (default: build/daytally)
#
# Needs python3 and GNU time (/usr/bin/time). Four logs of 250,000 lines make one board run;
# one log of 1,000,000 lines makes the single run it is set against. Nine runs each,
# alternating; prints the medians and their ratio, then the peak memory of board runs over 4
# and over 32 nodes (32 logs of 31,250 lines).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/daytally}")
runs=9
work=$(mktemp -d "${TMPDIR:-/tmp}/daytally-board-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

today=$(date +%m/%d/%y)
echo "generating logs in $work ..."
python3 "$here/generate_log.py" --lines 1000000 --date "$today" > single.log
printf '%s\r\n' "$work/single.log" "Bench BBS" "Bench SysOp" "$work/single.bbs" "Y" > single.cfg
board=()
for node in 1 2 3 4; do
    python3 "$here/generate_log.py" --lines 250000 --date "$today" --seed "$node" > "node$node.log"
    printf '%s\r\n' "$work/node$node.log" "Bench BBS" "Bench SysOp" "$work/board$node.bbs" \
        "$([[ $node == 2 ]] && echo N || echo Y)" > "node$node.cfg"
    board+=("node$node.cfg")
done
many=()
for node in $(seq 1 32); do
    python3 "$here/generate_log.py" --lines 31250 --date "$today" --seed "$((node + 10))" \
        > "many$node.log"
    printf '%s\r\n' "$work/many$node.log" "Bench BBS" "Bench SysOp" "$work/many$node.bbs" "Y" \
        > "many$node.cfg"
    many+=("many$node.cfg")
done
sync

seconds() {
    local start end
    start=$(date +%s%N)
    "$@" > out.txt 2> err.txt < /dev/null
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

single_times="" board_times=""
for ((i = 1; i <= runs; i++)); do
    single_times+="$(seconds "$program" single.cfg) "
    board_times+="$(seconds "$program" "${board[@]}") "
done
single=$(tr ' ' '\n' <<< "$single_times" | grep . | median)
boardrun=$(tr ' ' '\n' <<< "$board_times" | grep . | median)
printf 'single run, 1 log of 1,000,000 lines:  %s median %s s\n' "$single_times" "$single"
printf 'board run, 4 logs of 250,000 lines:    %s median %s s\n' "$board_times" "$boardrun"
awk -v a="$boardrun" -v b="$single" 'BEGIN { printf "ratio board / single: %.3f\n", a / b }'
grep -q "Reading Line: 1000004" out.txt || echo "warning: the board run did not read every line"

peak() {
    /usr/bin/time -v "$program" "$@" > out.txt 2> time.txt
    awk -F': ' '/Maximum resident set size/ { print $2 }' time.txt
}
printf 'peak memory, single run, 1,000,000 lines: %s KiB\n' "$(peak single.cfg)"
printf 'peak memory, board run, 4 nodes: %s KiB\n' "$(peak "${board[@]}")"
printf 'peak memory, board run, 32 nodes: %s KiB\n' "$(peak "${many[@]}")"
