#!/usr/bin/env bash
# Runs Daytally on the sample node as a SysOp would, then shows the bulletin it wrote the way a
# caller sees it. The sample log carries placeholders for its dates: a copy is stamped with
# today's and yesterday's date in a working directory, so the shipped files never change.
#
#   examples/demo.sh [WORK_DIR]     (default: build/demo)
#
# DAYTALLY_BUILD names the build directory that holds daytally and bulletin-view (default: build).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=$(cd "${DAYTALLY_BUILD:-$root/build}" && pwd)
work=${1:-$build/demo}

for program in daytally bulletin-view; do
    if [ ! -x "$build/$program" ]; then
        echo "demo: $build/$program is missing; build first: cmake -S . -B build && cmake --build build -j" >&2
        exit 1
    fi
done

mkdir -p "$work"
cd "$work"
today=$(date +%m/%d/%y)
yesterday=$(date -d yesterday +%m/%d/%y)
sed -e "s|{TODAY}|$today|g" -e "s|{YESTERDAY}|$yesterday|g" "$here/NODE1.LOG" >NODE1.LOG
cp "$here/NODE1.CFG" NODE1.CFG

interactive=false
if [ -t 0 ] && [ -t 1 ]; then interactive=true; fi

echo "== daytally NODE1.CFG   (in $work)"
status=0
"$build/daytally" NODE1.CFG || status=$?
if [ "$status" -ne 0 ]; then
    echo "demo: daytally ended with error $status" >&2
    exit "$status"
fi

"$build/bulletin-view" --html CALLERS.BBS >CALLERS.html
if $interactive; then
    read -r -p "Press Enter to see CALLERS.BBS as your callers will see it... " _
fi
echo "== bulletin-view CALLERS.BBS"
"$build/bulletin-view" CALLERS.BBS
echo "== The same bulletin as a web page: $work/CALLERS.html"
