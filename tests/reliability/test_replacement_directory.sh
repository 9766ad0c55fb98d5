#!/usr/bin/env bash
# 9. The bulletin is replaced from its directory opened once. Display names up to the file
# system's name limit work (the temporary file's name is cut to fit). A preloaded library then
# acts at the moment the temporary file is made: the SysOp's link to the display directory
# switched to another directory right then changes nothing (the bulletin goes to the directory
# the run opened, no temporary is left in either); a first try that is interrupted (EINTR) or
# finds its name taken (EEXIST) is made again under a fresh name.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

node=$(shared_dir node 2775)
display=$(shared_dir display 2775)
write_log "$node/NODE1.LOG"
give "$sysop_uid" 0644 "$node/NODE1.LOG"

config() {  # display path
    write_config "$node/NODE1.CFG" NODE1.LOG "$1"
    give "$sysop_uid" 0644 "$node/NODE1.CFG"
}

expect_only_bulletin() {  # what, directory, name
    expect_status "$1" 0
    check "$1: no new bulletin" is_new_bulletin "$2/$3"
    [ "$(ls -A "$2")" = "$3" ] || fail "$1: the directory holds $(ls -A "$2" | tr '\n' ' ')"
}

name_max=$(getconf NAME_MAX "$display")
for length in $((name_max - 8)) $((name_max - 1)) "$name_max"; do
    name=$(printf 'B%.0s' $(seq "$length"))
    find "$display" -mindepth 1 -delete
    config "$world/display/$name"
    sysop_run "$node" NODE1.CFG
    expect_only_bulletin "a display name of $length bytes" "$display" "$name"
    # Once more, with the old bulletin to replace and a temporary a killed run left.
    as_sysop touch "$display/.$(printf 'B%.0s' $(seq $((name_max - 8)))).Killed"
    sysop_run "$node" NODE1.CFG
    expect_only_bulletin "replacing a display name of $length bytes" "$display" "$name"
done
# Two-byte characters: the temporary's name is not cut inside one.
name=$(printf 'ä%.0s' $(seq $((name_max / 2))))
find "$display" -mindepth 1 -delete
config "$world/display/$name"
sysop_run "$node" NODE1.CFG
expect_only_bulletin "a display name of $((name_max / 2)) two-byte characters" "$display" "$name"

build_hooks || skip_rest "the rest needs the preloaded hooks"

# The SysOp's link to the display directory, switched at a step of the run: the bulletin goes
# whole to the directory where its temporary file stood when the writing phase began, and the
# other holds nothing of the run.
links=$(shared_dir links 2775)
first=$(shared_dir first 2775)
second=$(shared_dir second 2775)
switched_case() {  # what, where the bulletin goes (first or second), hook variable
    local what=$1 goes=$2 stays=$first
    [ "$goes" = "$first" ] && stays=$second
    find "$first" "$second" "$links" -mindepth 1 -delete
    as_sysop ln -s "$first" "$links/DISPLAY"
    config "$world/links/DISPLAY/CALLERS.BBS"
    local switch="ln -s '$second' '$links/NEXT' && mv -T '$links/NEXT' '$links/DISPLAY'"
    hooked_sysop_run "$node" "$3=$switch" -- NODE1.CFG
    [ "$(readlink "$links/DISPLAY")" = "$second" ] || fail "$what: the link was not switched"
    expect_only_bulletin "$what" "$goes" CALLERS.BBS
    [ -z "$(ls -A "$stays")" ] || fail "$what: the other directory holds $(ls -A "$stays")"
}
# Right before the rename: the rename stays in the directory of the temporary.
switched_case "switched before the rename" "$first" DAYTALLY_BEFORE_RENAME
# Right after the temporary is made as the writing phase begins: a switch changes nothing,
# with as few open files as a run may have too.
switched_case "switched after the temporary" "$first" DAYTALLY_AFTER_TEMPORARY
OPEN_FILES=20 switched_case "switched after the temporary, with 20 open files" "$first" \
    DAYTALLY_AFTER_TEMPORARY
# Right before the temporary is made, once the writing phase has opened the directory: the
# bulletin goes there all the same.
switched_case "switched before the temporary" "$first" DAYTALLY_BEFORE_TEMPORARY

# The first try at the temporary file fails, as an interrupted or a taken name would.
for failure in 4 17; do
    find "$display" -mindepth 1 -delete
    config "$world/display/CALLERS.BBS"
    hooked_sysop_run "$node" DAYTALLY_TEMPORARY_FAILS="$failure" -- NODE1.CFG
    expect_only_bulletin "a first try failing with errno $failure" "$display" CALLERS.BBS
done

finish "the replacement works from the directory opened once"
