#!/usr/bin/env bash
# Runs Daytally on the sample node as a SysOp would, then shows the bulletin it wrote the way a
# caller sees it. The sample log carries placeholders for its dates: a copy is stamped with
# today's and yesterday's date in a working directory, so the shipped files never change.
#
#   examples/demo.sh [WORK_DIR]     in the source tree (default: build/demo)
#   bash /usr/share/doc/daytally/examples/demo.sh [WORK_DIR]
#                                   where it is installed (default: ./daytally-demo)
#
# DAYTALLY_BUILD names the directory that holds daytally and bulletin-view: by default build/ in
# the source tree; where the demo is installed, the bin/ of its installation (PREFIX/bin beside
# PREFIX/share/doc/daytally/examples), else the programs on PATH.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
installed_bin=$(cd "$here/../../../.." && pwd)/bin
if [ -n "${DAYTALLY_BUILD:-}" ]; then
    build=$(cd "$DAYTALLY_BUILD" && pwd)
    work=${1:-$build/demo}
elif [ -f "$root/CMakeLists.txt" ]; then
    build=$root/build
    work=${1:-$build/demo}
elif [ -x "$installed_bin/daytally" ]; then
    build=$installed_bin
    work=${1:-$PWD/daytally-demo}
else
    build=$(dirname "$(command -v daytally || echo ./daytally)")
    work=${1:-$PWD/daytally-demo}
fi

for program in daytally bulletin-view; do
    if [ ! -x "$build/$program" ]; then
        echo "demo: $build/$program is missing; build first: cmake -S . -B build -DDAYTALLY_TESTS=OFF && cmake --build build -j 4" >&2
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
