#!/usr/bin/env bash
# The bulletin's temporary in a display directory the BBS group may write (2775). The hostile
# user renames a file of their own over the run's temporary before it is put in place: the run
# ends with 75 and says so, the old bulletin stays, and the hostile user's file is left to them.
# A failure of the fresh temporary's fstat ends the run with its code and takes the temporary
# with it; a close that fails once the new bulletin is in place and on disk is no failure.
# Skips (77) where no library of hooks can be preloaded.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"
build_hooks || exit 77

node=$(shared_dir node 2775)
display=$(shared_dir display 2775)
flags=$(shared_dir flags 1777)

fresh() {
    find "$node" "$display" "$flags" -mindepth 1 -delete
    write_log "$node/NODE1.LOG"
    write_config "$node/NODE1.CFG" NODE1.LOG "$display/CALLERS.BBS"
    give "$sysop_uid" 0640 "$node/NODE1.LOG" "$node/NODE1.CFG"
    printf 'the old bulletin\r\n' >"$display/CALLERS.BBS"
    give "$sysop_uid" 0664 "$display/CALLERS.BBS"
}

# The hostile user's step while the run waits before forcing its temporary to disk: the run
# says it is there and reads a FIFO until the step is done.
fresh
mkfifo -m 666 "$flags/go"
(
    wait_until 60 test -e "$flags/ready" || exit 0
    temporary=$(find "$display" -maxdepth 1 -name '.CALLERS.BBS.*' -printf '%f\n' -quit)
    as_hostile sh -c "printf 'their bulletin\r\n' >'$display/.theirs' &&
        mv -f '$display/.theirs' '$display/$temporary'" || true
    echo "$temporary" >"$flags/temporary"
    echo >"$flags/go"
) &
helper=$!
hooked_sysop_run "$node" "DAYTALLY_BEFORE_FSYNC=touch $flags/ready; cat $flags/go >/dev/null" \
    -- NODE1.CFG
wait "$helper"
temporary=$(cat "$flags/temporary" 2>/dev/null || true)
[ -n "$temporary" ] || fail "a renamed temporary: the run made no temporary"
expect_status "a renamed temporary" 75
[[ "$told" == *"its temporary file $temporary was replaced by another file"* ]] ||
    fail "a renamed temporary: the failure line does not say so: $told"
[ "$(cat "$display/CALLERS.BBS")" = $'the old bulletin\r' ] ||
    fail "a renamed temporary: the bulletin is not the old one: $(cat "$display/CALLERS.BBS")"
[ "$(cat "$display/$temporary" 2>/dev/null)" = $'their bulletin\r' ] ||
    fail "a renamed temporary: the hostile user's file was not left to them"

# An fstat of the fresh temporary that fails: its code, and no temporary left.
fresh
hooked_sysop_run "$node" DAYTALLY_TEMPORARY_FSTAT_FAILS=5 -- NODE1.CFG
expect_status "a failed fstat" 57
[[ "$told" == *"input/output error"* ]] || fail "a failed fstat: $told"
[ -z "$(temporaries_in "$display")" ] || fail "a failed fstat: left $(temporaries_in "$display")"
[ "$(cat "$display/CALLERS.BBS")" = $'the old bulletin\r' ] || fail "a failed fstat: the bulletin changed"

# A close that fails after the rename: the run ends well with the new bulletin.
fresh
hooked_sysop_run "$node" DAYTALLY_CLOSE_FAILS_AFTER_RENAME=28 -- NODE1.CFG
expect_status "a close failing after the rename" 0
check "a close failing after the rename: no new bulletin" is_new_bulletin "$display/CALLERS.BBS"
[ -z "$(temporaries_in "$display")" ] || fail "a close failing after the rename: temporaries left"

finish "the temporary is put in place only while it is the run's own, and a failure before takes it"
