#!/usr/bin/env bash
# 3. Links at the display path in a shared directory, sticky (1777) and group-writable (2775):
# a link that the hostile user planted, at the bulletin's name or as a directory on the way to
# it, is not followed: the SysOp's run fails with 75 and writes nothing, and the file it names
# stays as it was. Links of the SysOp and of root are followed as before.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

secret="$home/secret.txt"
node=$(shared_dir node 2775)

fresh() {  # display directory, its mode
    find "$node" -mindepth 1 -delete
    rm -rf "$world/display"
    display=$(shared_dir display "$1")
    write_log "$node/NODE1.LOG"
    give "$sysop_uid" 0640 "$node/NODE1.LOG"
    printf 'keep me\r\n' >"$secret"
    give "$sysop_uid" 0600 "$secret"
    rm -rf "${home:?}/out"
}

config() {  # display path
    write_config "$node/NODE1.CFG" NODE1.LOG "$1"
    give "$sysop_uid" 0640 "$node/NODE1.CFG"
}

# The hostile user's link: nothing is written through it, nor beside what it names.
refused_case() {  # what, display mode, display path, link name, link target
    local what=$1
    fresh "$2"
    config "$3"
    as_hostile ln -s "$5" "$display/$4"
    local home_before display_before
    home_before=$(state_of "$home")
    display_before=$(state_of "$display")
    sysop_run "$node" NODE1.CFG
    expect_status "$what" 75
    [ "$(state_of "$home")" = "$home_before" ] || fail "$what: the SysOp's files changed"
    [ "$(state_of "$display")" = "$display_before" ] || fail "$what: the display directory changed"
}
for mode in 1777 2775; do
    refused_case "the bulletin's name in $mode" "$mode" "$world/display/CALLERS.BBS" \
        CALLERS.BBS "$secret"
    refused_case "the bulletin's name in $mode, lower case" "$mode" "$world/display/callers.bbs" \
        CALLERS.BBS "$secret"
    refused_case "a directory on the way in $mode" "$mode" "$world/display/OUT/secret.txt" \
        OUT "$home"
    refused_case "a dangling link in $mode" "$mode" "$world/display/CALLERS.BBS" \
        CALLERS.BBS "$home/planted.txt"
    # The SysOp's own link that leads on to the hostile user's.
    fresh "$mode"
    as_hostile ln -s "$secret" "$display/hostile"
    as_sysop ln -s hostile "$display/CALLERS.BBS"
    config "$world/display/CALLERS.BBS"
    sysop_run "$node" NODE1.CFG
    expect_status "a chain through the hostile user's link in $mode" 75
    [ "$(cat "$secret")" = $'keep me\r' ] || fail "a chain in $mode: the SysOp's file changed"
done

# Links of the SysOp and of root are followed: the file they name is replaced, they stay.
followed_case() {  # what, owner command
    local what=$1
    shift
    fresh 1777
    mkdir "$home/out"
    give "$sysop_uid" 0755 "$home/out"
    printf 'the old bulletin\r\n' >"$home/out/CALLERS.BBS"
    give "$sysop_uid" 0644 "$home/out/CALLERS.BBS"
    "$@" ln -s "$home/out/CALLERS.BBS" "$display/CALLERS.BBS"
    config "$world/display/CALLERS.BBS"
    sysop_run "$node" NODE1.CFG
    expect_status "$what" 0
    check "$what: the file it names is not the new bulletin" is_new_bulletin "$home/out/CALLERS.BBS"
    [ -L "$display/CALLERS.BBS" ] || fail "$what: the link is gone"
    [ -z "$(temporaries_in "$home/out")$(temporaries_in "$display")" ] || fail "$what: temporaries left"
}
followed_case "the SysOp's own link" as_sysop
followed_case "root's link" env

finish "links in shared directories are followed only when the SysOp's or root's"
