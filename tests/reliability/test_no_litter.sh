#!/usr/bin/env bash
# 7. No litter beside the bulletin, in a display directory the BBS group shares (2775): runs
# killed with SIGKILL right after making their temporary file leave one, and the next run
# that writes the bulletin removes it; a temporary of a run that is still going (paused while
# it holds it) is never touched by another run, nor are the hidden files of other users or
# names of another pattern.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

build_hooks || exit 77
display=$(shared_dir display 2775)
exchange=$(shared_dir exchange 1777)

node_dir() {  # name, caller
    local dir
    dir=$(shared_dir "$1" 2775)
    write_log "$dir/NODE1.LOG" "$2"
    write_config "$dir/NODE1.CFG" NODE1.LOG "$display/CALLERS.BBS"
    give "$sysop_uid" 0644 "$dir/NODE1.LOG" "$dir/NODE1.CFG"
    echo "$dir"
}
node=$(node_dir node "JOHN Q PUBLIC")
other=$(node_dir other "JANE DOE")

printf 'the old bulletin\r\n' >"$display/CALLERS.BBS"
give "$sysop_uid" 0644 "$display/CALLERS.BBS"
# Hidden files the runs must leave alone: the hostile user's and the BBS user's of the
# temporary pattern, and the SysOp's of other patterns.
as_hostile touch "$display/.CALLERS.BBS.Hostil"
as_bbs touch "$display/.CALLERS.BBS.BbsUsr"
as_sysop touch "$display/.CALLERS.BBS.kept" "$display/.CALLERS.BBS.Longer1" "$display/.OTHER.BBS.Sysop1"
others=$(temporaries_in "$display" | sort)

# The temporaries of the SysOp's killed runs: those of the pattern that are not in $others.
sysop_temporaries() {
    temporaries_in "$display" | sort | comm -23 - <(echo "$others")
}

for round in 1 2 3; do
    # shellcheck disable=SC2016  # $PPID is the run's, in the shell the hook starts
    hooked_sysop_run "$node" DAYTALLY_AFTER_TEMPORARY='kill -KILL $PPID' -- NODE1.CFG
    [ "$status" = 137 ] || fail "round $round: exit status $status, wanted 137 (SIGKILL)"
    [ "$(cat "$display/CALLERS.BBS")" = $'the old bulletin\r' ] || fail "round $round: the bulletin changed"
    # Each run removes those before it: one is left, its own.
    [ "$(sysop_temporaries | wc -l)" = 1 ] || fail "round $round: left $(sysop_temporaries)"
done

sysop_run "$node" NODE1.CFG
expect_status "the run after the killed ones" 0
check "the run after the killed ones: no new bulletin" is_new_bulletin "$display/CALLERS.BBS"
[ -z "$(sysop_temporaries)" ] || fail "the run after the killed ones left $(sysop_temporaries)"
[ "$(temporaries_in "$display" | sort)" = "$others" ] || fail "other hidden files were touched"

# A run paused once it holds its temporary, and meanwhile another run on the same bulletin.
paused_case() {  # what, hook variable, whether the paused run's temporary must stay
    local what=$1
    rm -f "$exchange/made" "$exchange/go"
    mkfifo -m 666 "$exchange/made" "$exchange/go"
    hooked_sysop_run "$other" "$2=echo >'$exchange/made'; cat '$exchange/go' >/dev/null" -- NODE1.CFG &
    local paused=$!
    timeout 60 cat "$exchange/made" >/dev/null || { fail "$what: the run never paused"; exit 1; }
    local held held_inode
    held=$(sysop_temporaries)
    held_inode=$(stat -c %i "$display/$held")
    sysop_run "$node" NODE1.CFG
    expect_status "$what: the other run" 0
    if [ -z "$held" ]; then
        fail "$what: the paused run has no temporary"
    elif [ "$3" = stays ]; then
        [ "$(stat -c %i "$display/$held" 2>/dev/null)" = "$held_inode" ] ||
            fail "$what: the paused run's temporary was touched"
    elif [ -e "$display/$held" ]; then
        fail "$what: the unlocked temporary stayed"
    fi
    echo >"$exchange/go"
    wait "$paused" || true
    expect_status "$what: the paused run" 0
    local jane
    jane=$(expected_bulletin "JANE DOE" | od -An -tx1)
    [ "$(od -An -tx1 <"$display/CALLERS.BBS")" = "$jane" ] || fail "$what: the paused run's bulletin is not in place"
    [ -z "$(sysop_temporaries)" ] || fail "$what: left after both runs: $(sysop_temporaries)"
    [ "$(temporaries_in "$display" | sort)" = "$others" ] || fail "$what: other hidden files were touched"
}
paused_case "a run that holds its temporary" DAYTALLY_AFTER_TEMPORARY_LOCK stays
# In the moment between making it and locking it, the temporary may be taken for one that a
# killed run left: the run that made it then makes another and goes on.
paused_case "a run whose temporary is not locked yet" DAYTALLY_AFTER_TEMPORARY goes

finish "no temporary of a finished run stays, and none of a run still going is touched"
