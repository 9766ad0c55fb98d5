#!/usr/bin/env bash
# The documents' cron lines and examples, run as they are written. Every cron line of the README
# and of the manual names the program by its absolute path and runs, as cron runs it (sh -c
# under env -i PATH=/usr/bin:/bin), in a BBS directory laid out as the documents have it; the
# only words changed are the directory /srv/bbs and the program's installed path, which point
# into a scratch installation. The calls of the manual's activity log section are run through
# the program, and the caller lines it writes are those the manual shows.
# Usage: test_docs.sh SOURCE_DIR BUILD_DIR
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
tmp=$(script_temporary_directory)
script_remove_at_exit "$tmp"
today=$(date +%m/%d/%y)
yesterday=$(date -d yesterday +%m/%d/%y)

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || fail "cmake --install: $(cat "$tmp/install.log")"
program=$tmp/prefix/bin/daytally

# The manual as text lines of roff, its escapes of plain characters undone.
roff_text() {
    sed -e 's/\\-/-/g' -e 's/\\(lq/"/g' -e 's/\\(rq/"/g' -e 's/\\e/\\/g' "$source_dir/docs/daytally.1"
}

# The cron lines: five time fields, then the command.
cron_lines() {
    { grep -hE '^(\*|[0-9])[0-9*/,-]* [0-9*/,-]+ \* \* \*  ' "$source_dir/README.md"; roff_text |
        grep -E '^(\*|[0-9])[0-9*/,-]* [0-9*/,-]+ \* \* \*  '; } || true
}

# A BBS directory as the documents lay it out: the nodes in /srv/bbs, or each in its own
# directory below it.
lay_out_bbs() {  # directory
    local bbs=$1 node
    rm -rf "$bbs"
    mkdir -p "$bbs/node1" "$bbs/node2"
    for node in 1 2; do
        sed -e "s|{TODAY}|$today|g" -e "s|{YESTERDAY}|$yesterday|g" "$source_dir/examples/NODE1.LOG" \
            >"$bbs/NODE$node.LOG"
        printf '%s\r\n' "NODE$node.LOG" "The Lighthouse BBS" "Dave Morgan" "CALLERS$node.BBS" Y \
            >"$bbs/NODE$node.CFG"
        cp "$bbs/NODE$node.LOG" "$bbs/NODE$node.CFG" "$bbs/node$node/"
    done
}

count=0
while IFS= read -r line; do
    count=$((count + 1))
    command=$(sed -E 's/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ [^ ]+  +//' <<<"$line")
    # A bare name is what cron's PATH does not find after cmake --install.
    bare=$(grep -oE '(^|[^/[:alnum:]_-])daytally( |$)' <<<"$command" || true)
    [ -z "$bare" ] || fail "a cron line runs daytally by a bare name: $line"
    bbs=$tmp/srv/bbs
    lay_out_bbs "$bbs"
    run=${command//\/srv\/bbs/$bbs}
    run=${run//\/usr\/local\/bin\/daytally/$program}
    run=${run//\/usr\/bin\/daytally/$program}
    status=0
    (cd "$tmp" && env -i PATH=/usr/bin:/bin HOME="$tmp" sh -c "$run" </dev/null >"$tmp/out" 2>"$tmp/err") ||
        status=$?
    [ "$status" -eq 0 ] || fail "the cron line ended with $status: $line
$(cat "$tmp/err")"
    written=$(find "$bbs" -name '*.BBS' | wc -l)
    [ "$written" -gt 0 ] || fail "the cron line wrote no bulletin: $line"
    [ -z "$(find "$bbs" -name ACTSCAN.DAT)" ] || fail "the cron line left ACTSCAN.DAT: $line"
done < <(cron_lines)
[ "$count" -ge 8 ] || fail "only $count cron lines found in the README and the manual"

# The manual's calls: the block after the comment that names this test holds log lines, the
# next one the caller lines they give. Their date is the manual's; the run's is today's.
examples=$(roff_text | awk '
    /test_docs.sh runs them/ { marked = 1; next }
    marked && block < 2 && /^\.EX$/ { block++; inside = 1; next }
    inside && /^\.EE$/ { inside = 0; next }
    inside { print block "\t" $0 }')
log_lines=$(awk -F'\t' '$1 == 1 { print $2 }' <<<"$examples")
caller_lines=$(awk -F'\t' '$1 == 2 { print $2 }' <<<"$examples")
[ -n "$log_lines" ] && [ -n "$caller_lines" ] || fail "the manual shows no calls with the caller lines they give"
date_written=$(head -1 <<<"$log_lines" | grep -oE '[0-9]{2}/[0-9]{2}/[0-9]{2}$')
mkdir "$tmp/calls"
{
    printf '%s\r\n' "---------- $today"
    while IFS= read -r line; do printf '%s\r\n' "${line//$date_written/$today}"; done <<<"$log_lines"
} >"$tmp/calls/NODE1.LOG"
printf '%s\r\n' NODE1.LOG "The Lighthouse BBS" "Dave Morgan" CALLERS.BBS Y >"$tmp/calls/NODE1.CFG"
(cd "$tmp/calls" && env -i PATH=/usr/bin:/bin "$program" NODE1.CFG </dev/null >/dev/null 2>"$tmp/err") ||
    fail "the manual's calls did not run: $(cat "$tmp/err")"
listed=$(grep -a "^@..@$today " "$tmp/calls/CALLERS.BBS" | tr -d '\r' | sed 's/@[0-9A-F][0-9A-F]@//g')
[ "$listed" = "${caller_lines//$date_written/$today}" ] || fail "the manual's calls are listed as
$listed
where the manual shows
$caller_lines"
echo "PASS: $count cron lines and the manual's calls, as written"
