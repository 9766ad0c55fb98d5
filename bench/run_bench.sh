#!/usr/bin/env bash
# Speed and memory of a whole run on big logs, side by side with grep counting the same phrases.
#
#   bench/run_bench.sh [path/to/daytally]     (default: build/daytally)
#
# Needs python3; ripgrep (rg) and strace are used where installed.
# A log of 1,000,000 lines (and one of 4,000,000 for memory) whose first line is today's
# heading, so every line is scanned, counted and filtered. Five runs each, alternating; prints
# the medians, the ratios, peak memory, and the bytes a run writes to an 80x25 terminal.
# "scan" is a run that stops right after the scan phase (its display file cannot be made).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/daytally}")
runs=5
work=$(mktemp -d "${TMPDIR:-/tmp}/daytally-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

today=$(date +%m/%d/%y)
echo "generating logs in $work ..."
python3 "$here/generate_log.py" --lines 1000000 --date "$today" > log1m.txt
python3 "$here/generate_log.py" --lines 4000000 --date "$today" --seed 2 > log4m.txt
# A real log was written over the day and is long on disk; without this the first forced write
# to disk of a run would wait for the hundreds of megabytes just generated.
sync
printf '%s\r\n' "$work/log1m.txt" "Bench BBS" "Bench SysOp" "$work/today1m.bbs" "Y" > run1m.cfg
printf '%s\r\n' "$work/log4m.txt" "Bench BBS" "Bench SysOp" "$work/today4m.bbs" "Y" > run4m.cfg
# The display file in a missing directory: the run ends with 76 right after the scan phase.
printf '%s\r\n' "$work/log1m.txt" "Bench BBS" "Bench SysOp" "$work/none/x.bbs" "Y" > scan1m.cfg

cat > phrases.txt <<'PHRASES'
Tomcat mail packet upload
Tomcat mail packet download
UPLOADED
downloaded from
Newsletter file read
line message left
Bulletin
Viewed Stats
Paged sysop
DOOR #
Birthday Greeting
Compressed file viewed
Listed new files
Fast Login access allowed
1200 bps
2400 bps
9600 bps
14400 bps
19200 bps
on locally
PHRASES

echo "log: $(wc -l < log1m.txt) lines, $(($(wc -c < log1m.txt) / 1000000)) MB"

# Wall time of one command in seconds; output goes to a file (grep stops early on /dev/null).
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" > out.txt 2> err.txt < /dev/null
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

tools=(daytally scan grep)
command -v rg > /dev/null && tools+=(rg)
declare -A times
for ((i = 1; i <= runs; i++)); do
    times[daytally]+="$(seconds "$program" run1m.cfg) "
    times[scan]+="$(seconds "$program" scan1m.cfg) "
    times[grep]+="$(seconds env LC_ALL=C grep -c -F -f phrases.txt log1m.txt) "
    if [[ " ${tools[*]} " == *" rg "* ]]; then
        times[rg]+="$(seconds rg -c -F -f phrases.txt log1m.txt) "
    fi
done

declare -A medians
for tool in "${tools[@]}"; do
    medians[$tool]=$(tr ' ' '\n' <<< "${times[$tool]}" | grep . | median)
    printf '%-9s runs: %s  median %s s\n' "$tool" "${times[$tool]}" "${medians[$tool]}"
done
for tool in "${tools[@]:2}"; do
    for run in daytally scan; do
        awk -v a="${medians[$run]}" -v b="${medians[$tool]}" -v r="$run" -v t="$tool" \
            'BEGIN { printf "ratio %s / %s: %.2f\n", r, t, a / b }'
    done
done

for size in 1m 4m; do
    /usr/bin/time -v "$program" "run$size.cfg" > out.txt 2> time.txt
    grep -q "Reading Line: ${size%m}000001" out.txt || echo "warning: the $size log was not read whole"
    printf 'peak memory, %s lines: %s KiB\n' "$size" \
        "$(awk -F': ' '/Maximum resident set size/ { print $2 }' time.txt)"
done

# Bytes written to a terminal: the run inside a tmux of its own, its pane piped to a file.
if command -v tmux > /dev/null; then
    socket="daytally-bench-$$"
    tmux -L "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 \
        "sleep 1; cd '$work' && '$program' run1m.cfg; echo \$? > tty.status; sleep 0.5"
    tmux -L "$socket" pipe-pane -t bench -o "cat > '$work/tty.bytes'"
    for ((i = 0; i < 600; i++)); do
        [[ -e tty.status ]] && break
        sleep 0.1
    done
    tmux -L "$socket" kill-server 2> /dev/null || true
    printf 'bytes written to an 80x25 terminal, 1m lines: %s (exit status %s)\n' \
        "$(wc -c < tty.bytes)" "$(cat tty.status 2> /dev/null || echo none)"
fi

# The run is one pass on one thread: a trace of its clone calls must hold none.
if command -v strace > /dev/null; then
    strace -f -e trace=clone,clone3 -o clones.txt "$program" run1m.cfg > /dev/null 2>&1 || true
    printf 'threads or processes started by a run: %s\n' "$(grep -c -E 'clone3?\(' clones.txt)"
fi
