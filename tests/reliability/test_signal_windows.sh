#!/usr/bin/env bash
# A signal at the worst moments of replacing the bulletin: right after its temporary file is
# made, and right after the new file took the old one's place. A small preloaded library makes
# the signal arrive exactly there. Either way the bulletin is the old one or the whole new one,
# and no temporary file is left beside it. Skips (77) without a C compiler.
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
program=$(script_program "$@")
# shellcheck source=preload.sh
source "$(dirname "$0")/preload.sh"

# SIGQUIT and SIGXCPU end a process with a core dump by default; none is wanted here.
ulimit -c 0
work=$(script_temporary_directory)
script_remove_at_exit "$work"

build_preload_hooks "$work" || exit 77

today=$(date +%m/%d/%y)
node="$work/node"
mkdir -p "$node"
printf '%s\r\n' "---------- $today" \
    "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps $today" \
    "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left" >"$node/ACTIVITY.LOG"
printf '%s\r\n' ACTIVITY.LOG "The Test Board" "Sam SysOp" TODAY.BBS Y >"$node/NODE1.CFG"
(cd "$node" && "$program" NODE1.CFG >/dev/null) || { echo "FAIL: the plain run failed" >&2; exit 1; }
cp "$node/TODAY.BBS" "$work/new.bbs"

script_go_on=1
for call in create rename; do
    for signal in INT TERM HUP QUIT ALRM USR1 USR2 XCPU; do
        number=$(kill -l "$signal")
        printf 'the old bulletin\r\n' >"$node/TODAY.BBS"
        status=0
        (cd "$node" && DAYTALLY_SIGNAL_AT=$call DAYTALLY_SIGNAL=$number \
            LD_PRELOAD="$work/hooks.so" "$program" NODE1.CFG >/dev/null 2>&1) || status=$?
        what="SIG$signal right after $call"
        [ "$status" = $((128 + number)) ] || fail "$what: exit status $status"
        if [ "$call" = create ]; then
            [ "$(cat "$node/TODAY.BBS")" = $'the old bulletin\r' ] ||
                fail "$what: the old bulletin changed"
        else
            cmp -s "$node/TODAY.BBS" "$work/new.bbs" ||
                fail "$what: the new bulletin is not whole"
        fi
        stray=$(find "$node" -mindepth 1 -name '.*' -printf '%f ')
        [ -z "$stray" ] || fail "$what: left $stray"
        rm -f "$node"/.TODAY.BBS.*
    done
done
finish "signals at the moments of replacing the bulletin"
