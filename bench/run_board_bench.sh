#!/usr/bin/env bash
# A board run against a single run over as many lines, and the board run's peak memory.
#
#   bench/run_board_bench.sh [path/to/daytally]     (default: build/daytally)
#
# Needs python3 and GNU time (/usr/bin/time). Four logs of 250,000 lines make one board run;
# one log of 1,000,000 lines makes the single run it is set against. Nine runs each,
# alternating with a board run over 32 nodes (32 logs of 31,250 lines); prints the medians and
# their ratios, then the peak memory of board runs over 4 and over 32 nodes.
# shellcheck source-path=SCRIPTDIR source=bench_lib.sh
source "$(dirname "$0")/bench_lib.sh"
bench_begin board-bench "$@"
runs=9

generate_log single.log 1000000
write_config single.cfg single.log single.bbs
board=()
for node in 1 2 3 4; do
    generate_log "node$node.log" 250000 "$node"
    write_config "node$node.cfg" "node$node.log" "board$node.bbs" \
        "$([[ $node == 2 ]] && echo N || echo Y)"
    board+=("node$node.cfg")
done
many=()
for node in $(seq 1 32); do
    generate_log "many$node.log" 31250 "$((node + 10))"
    write_config "many$node.cfg" "many$node.log" "many$node.bbs"
    many+=("many$node.cfg")
done
sync

single_times="" board_times="" many_times=""
for ((i = 1; i <= runs; i++)); do
    single_times+="$(seconds "$program" single.cfg) "
    many_times+="$(seconds "$program" "${many[@]}") "
    board_times+="$(seconds "$program" "${board[@]}") "
done
single=$(median_of "$single_times")
boardrun=$(median_of "$board_times")
manyrun=$(median_of "$many_times")
printf 'single run, 1 log of 1,000,000 lines:  %s median %s s\n' "$single_times" "$single"
printf 'board run, 4 logs of 250,000 lines:    %s median %s s\n' "$board_times" "$boardrun"
printf 'board run, 32 logs of 31,250 lines:    %s median %s s\n' "$many_times" "$manyrun"
awk -v a="$boardrun" -v b="$single" 'BEGIN { printf "ratio board / single: %.3f\n", a / b }'
awk -v a="$manyrun" -v b="$single" 'BEGIN { printf "ratio 32 nodes / single: %.3f\n", a / b }'
grep -q "Reading Line: 1000004" out.txt || echo "warning: the board run did not read every line"

printf 'peak memory, single run, 1,000,000 lines: %s KiB\n' "$(peak single.cfg)"
printf 'peak memory, board run, 4 nodes: %s KiB\n' "$(peak "${board[@]}")"
printf 'peak memory, board run, 32 nodes: %s KiB\n' "$(peak "${many[@]}")"
