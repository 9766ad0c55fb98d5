#!/usr/bin/env bash
# Builds the seed corpus of the fuzz target in DIR: every activity log among the test fixtures
# and the examples with its dates set to the harness's day (12/21/92), and a few small logs of the cases that
# matter most. Each seed is the BBS name, the SysOp's name and the locals answer, one per LF
# line, followed by the log.
set -euo pipefail
out=${1:?usage: make_corpus.sh DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"

head=$'The Lanterna Exchange\nSam Sysop\nY\n'
# shellcheck disable=SC2059  # each seed is written as a printf format
seed() {  # name, log bytes (printf format)
    { printf '%s' "$head"; printf -- "$2"; } >"$out/$1"
}

count=0
while IFS= read -r -d '' log; do
    count=$((count + 1))
    { printf '%s' "$head"; sed -e 's#@@DATE@@#12/21/92#g' -e 's#@@OTHERDATE@@#12/20/92#g' \
        -e 's#{TODAY}#12/21/92#g' -e 's#{YESTERDAY}#12/20/92#g' "$log"; } >"$out/fixture-$count"
done < <(find "$root/tests" "$root/examples" -path '*/fixtures/*' -type f -iname '*.log' -print0 \
    -o -path "$root/examples/*" -type f -iname '*.log' -print0 | sort -z)

logon='14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92\r\n'
normal='14:35 Signed off NORMALLY - Time Logged: 33 with 27 left\r\n'
seed worked-example "---------- 12/21/92\r\n${logon}       Bulletin #1 read\r\n${normal}"
seed carrier-new "---------- 12/21/92\r\n14:02 JANE [NEWUS] - NORFOLK at 9600 bps 12/21/92\r\n14:30 Off by DROPPING CARRIER - Time Logged: 28 with 1 left\r\n"
seed exceeded-local "12/21/92\r\n11:00 SAM [SYSOP] - HOME on locally 12/21/92\r\n11:20 EXCEEDED their time - Time Logged: 20 with 0 left\r\n"
seed midnight "---------- 12/21/92\r\n00:12 Signed off NORMALLY - Time Logged: 62 with 0 left\r\n${logon}${normal}"
seed malformed "---------- 12/21/92\r\n14:02 [X] at bps\r\n14:03 Signed off NORMALLY Time Logged: with\r\n14:04 NAME [A] - at\r\n14:05 EXCEEDED their time\r\n"
seed system-lines "---------- 12/21/92\r\n14:00 READY\r\n14:00 EVENT\r\n14:00 BBS\r\n14:00 *\r\n-----\r\n\r\n${logon}${normal}"
seed line-ends "---------- 12/21/92\r14:02 A [B] - C at 2400 bps 12/21/92\n\r\r\n14:03 Signed off NORMALLY\r\x1a${normal}"
seed no-today "---------- 12/20/92\r\n${logon}${normal}"
seed empty ""
echo "$(find "$out" -type f | wc -l) seeds in $out ($count from fixtures)"
