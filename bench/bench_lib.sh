# shellcheck shell=bash
# What the benchmarks share: the program and a work directory of their own, logs and node
# configurations made in it, and wall times, medians and peak memory of runs.
# Source it first, then call bench_begin with a name for the work directory and the script's
# arguments.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Sets program (the first argument, default build/daytally), today (MM/DD/YY) and work, a fresh
# directory removed at the end, which becomes the current one.
bench_begin() {  # name, the script's arguments...
    local name=$1
    shift
    program=$(realpath "${1:-$here/../build/daytally}")
    work=$(mktemp -d "${TMPDIR:-/tmp}/daytally-$name-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cd "$work"
    today=$(date +%m/%d/%y)
    echo "generating logs in $work ..."
}

# A log whose first line is today's heading, so every line is scanned, counted and filtered.
generate_log() {  # file, lines, seed (default the generator's own)
    python3 "$here/generate_log.py" --lines "$2" --date "$today" ${3:+--seed "$3"} > "$1"
}

# A node's configuration file: its log and display file in the work directory.
write_config() {  # file, log, display file, show locals (default Y)
    printf '%s\r\n' "$work/$2" "Bench BBS" "Bench SysOp" "$work/$3" "${4:-Y}" > "$1"
}

# Wall time of one command in seconds; output goes to a file (grep stops early on /dev/null).
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" > out.txt 2> err.txt < /dev/null
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The median of times written one after the other, each followed by a blank.
median_of() {  # times
    tr ' ' '\n' <<< "$1" | grep . | median
}

# Peak resident memory of a run in KiB, as GNU time counts it; its output stays in out.txt.
peak() {  # the program's arguments...
    /usr/bin/time -v "$program" "$@" > out.txt 2> time.txt
    awk -F': ' '/Maximum resident set size/ { print $2 }' time.txt
}
