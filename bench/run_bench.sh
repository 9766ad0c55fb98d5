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
# shellcheck source-path=SCRIPTDIR source=bench_lib.sh
source "$(dirname "$0")/bench_lib.sh"
bench_begin bench "$@"
runs=5

generate_log log1m.txt 1000000
generate_log log4m.txt 4000000 2
# A real log was written over the day and is long on disk; without this the first forced write
# to disk of a run would wait for the hundreds of megabytes just generated.
sync
write_config run1m.cfg log1m.txt today1m.bbs
write_config run4m.cfg log4m.txt today4m.bbs
# The display file in a missing directory: the run ends with 76 right after the scan phase.
write_config scan1m.cfg log1m.txt none/x.bbs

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
    medians[$tool]=$(median_of "${times[$tool]}")
    printf '%-9s runs: %s  median %s s\n' "$tool" "${times[$tool]}" "${medians[$tool]}"
done
for tool in "${tools[@]:2}"; do
    for run in daytally scan; do
        awk -v a="${medians[$run]}" -v b="${medians[$tool]}" -v r="$run" -v t="$tool" \
            'BEGIN { printf "ratio %s / %s: %.2f\n", r, t, a / b }'
    done
done

# Every processor level the machine has, each against grep, and each level's bulletin the same
# as that of the fastest.
levels=()
for level in avx2 ssse3 sse2 neon plain; do
    DAYTALLY_PROCESSOR=$level "$program" --check run1m.cfg > check.txt || true
    grep -q "^processor level: $level " check.txt && levels+=("$level")
done
"$program" run1m.cfg > /dev/null 2>&1 && cp today1m.bbs fastest.bbs
declare -A level_times
grep_times=""
for ((i = 1; i <= runs; i++)); do
    for level in "${levels[@]}"; do
        level_times[$level]+="$(seconds env DAYTALLY_PROCESSOR="$level" "$program" run1m.cfg) "
    done
    grep_times+="$(seconds env LC_ALL=C grep -c -F -f phrases.txt log1m.txt) "
done
for level in "${levels[@]}"; do
    DAYTALLY_PROCESSOR=$level "$program" run1m.cfg > /dev/null 2>&1
    cmp -s fastest.bbs today1m.bbs || echo "warning: the bulletin at level $level differs"
    awk -v a="$(median_of "${level_times[$level]}")" -v b="$(median_of "$grep_times")" \
        -v l="$level" 'BEGIN { printf "level %-5s median %s s, ratio to grep: %.2f\n", l, a, a / b }'
done

for size in 1m 4m; do
    kib=$(peak "run$size.cfg")
    grep -q "Reading Line: ${size%m}000001" out.txt || echo "warning: the $size log was not read whole"
    printf 'peak memory, %s lines: %s KiB\n' "$size" "$kib"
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
