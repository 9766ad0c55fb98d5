#!/usr/bin/env bash
# The configuration file steers the run: where the bulletin goes and what it says. In a node
# directory the BBS group may write (2775) it is used only when it, and every link on the way
# to it, belongs to the user running or to root, and no one but its owner may write it.
# Otherwise the run ends with 75 before it reads a line, writes nothing, and says whose the
# file is and the chmod or chown that mends it; a refused file's lines never reach the
# failure line. The SysOp's, root's and the BBS user's runs are tried.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

node=$(shared_dir node 2775)
target="$home/.bashrc"  # what a planted configuration file would have the bulletin replace
secret="$world/shadow"  # root's alone, as /etc/shadow is

fresh() {
    find "$node" -mindepth 1 -delete
    write_log "$node/NODE1.LOG"
    give "$sysop_uid" 0644 "$node/NODE1.LOG"
    printf 'alias ls=ls\n' >"$target"
    give "$sysop_uid" 0644 "$target"
    printf 'root:SECRET-HASH:19000:0:99999:7:::\nbin:*:19000::::::\n' >"$secret"
    chmod 0600 "$secret"
}

# The configuration the hostile user would plant: the bulletin over the SysOp's .bashrc.
planted() {  # file
    write_config "$1" NODE1.LOG "$target"
}

runs_as() {  # who (sysop, bbs or root), args...
    local who=$1
    shift
    status=0
    case $who in
        sysop) (cd "$node" && as_sysop "$program" "$@" >/dev/null 2>"$world/.err") || status=$? ;;
        bbs) (cd "$node" && as_bbs "$program" "$@" >/dev/null 2>"$world/.err") || status=$? ;;
        root) (cd "$node" && "$program" "$@" >/dev/null 2>"$world/.err") || status=$? ;;
    esac
    read_err
}

# Refused: 75, the words wanted in the failure line, nothing written, no secret told.
refused() {  # what, who, words
    local before
    before=$(state_of "$node")$(state_of "$home")
    runs_as "$2" NODE1.CFG
    expect_status "$1" 75
    [[ "$told" == *"$3"* ]] || fail "$1: the failure line does not say '$3': $told"
    [[ "$told" != *SECRET* && "$err" != *SECRET* ]] || fail "$1: a refused file's line was told"
    [ "$(state_of "$node")$(state_of "$home")" = "$before" ] || fail "$1: files changed"
    [ "$(cat "$target")" = "alias ls=ls" ] || fail "$1: the SysOp's .bashrc changed"
}

# The hostile user moves the SysOp's file aside and writes their own.
for who in sysop bbs root; do
    fresh
    planted "$world/.planted"
    as_hostile cp "$world/.planted" "$node/NODE1.CFG"
    chmod 0644 "$node/NODE1.CFG"
    if [ "$who" = root ]; then
        mend="chown root NODE1.CFG"
    else
        mend="as root give it to uid $(eval echo "\$${who}_uid") (chown $(eval echo "\$${who}_uid") NODE1.CFG)"
    fi
    refused "the hostile user's file, run as $who" "$who" "belongs to uid $hostile_uid"
    refused "the hostile user's file, run as $who: the mend" "$who" "$mend"
done

# The SysOp's own file that the group or everyone may write.
for mode in 0664 0646 0666; do
    fresh
    planted "$node/NODE1.CFG"
    give "$sysop_uid" "$mode" "$node/NODE1.CFG"
    refused "the SysOp's file of mode $mode" sysop "(mode $mode), so it is not used: chmod go-w NODE1.CFG"
done

# The SysOp's file run by the BBS user, a member of the group.
fresh
planted "$node/NODE1.CFG"
give "$sysop_uid" 0640 "$node/NODE1.CFG"
refused "the SysOp's file, run as the BBS user" bbs "belongs to uid $sysop_uid"

# Links of the hostile user: to root's secret (as /etc/shadow), and to a good file of the
# SysOp's, at the name and as a directory on the way.
fresh
as_hostile ln -s "$secret" "$node/NODE1.CFG"
refused "the hostile user's link to root's secret, run as root" root "belongs to uid $hostile_uid"
fresh
planted "$home/NODE1.CFG"
give "$sysop_uid" 0600 "$home/NODE1.CFG"
as_hostile ln -s "$home/NODE1.CFG" "$node/NODE1.CFG"
refused "the hostile user's link to the SysOp's file" sysop "the link NODE1.CFG belongs to uid $hostile_uid"
fresh
mkdir "$world/conf"
planted "$world/conf/NODE1.CFG"
as_hostile ln -s "$world/conf" "$node/CONF"
before=$(state_of "$home")
runs_as sysop CONF/NODE1.CFG
expect_status "the hostile user's link on the way" 75
[[ "$told" == *"the link CONF belongs to uid $hostile_uid"* ]] ||
    fail "the hostile user's link on the way: $told"
[ "$(state_of "$home")" = "$before" ] || fail "the hostile user's link on the way: files changed"
rm -rf "$world/conf"

# What is used: the SysOp's own file, root's, and the SysOp's link to root's.
used() {  # what, who, args...
    local what=$1
    shift
    runs_as "$@"
    expect_status "$what" 0
    check "$what: no bulletin" is_new_bulletin "$node/CALLERS.BBS"
    rm -f "$node/CALLERS.BBS"
}
fresh
write_config "$node/NODE1.CFG" NODE1.LOG CALLERS.BBS
give "$sysop_uid" 0640 "$node/NODE1.CFG"
used "the SysOp's own file" sysop NODE1.CFG
rm "$node/NODE1.CFG"
write_config "$node/ROOT.CFG" NODE1.LOG CALLERS.BBS
chmod 0644 "$node/ROOT.CFG"
used "root's file, run as the SysOp" sysop ROOT.CFG
used "root's file, run as the BBS user" bbs ROOT.CFG
used "root's file, run as root" root ROOT.CFG
as_sysop ln -s ROOT.CFG "$node/NODE1.CFG"
used "the SysOp's link to root's file" sysop NODE1.CFG

# --check says the same of a file the run would refuse, and ends with its code.
fresh
planted "$world/.planted"
as_hostile cp "$world/.planted" "$node/NODE1.CFG"
status=0
out=$(cd "$node" && as_sysop "$program" --check NODE1.CFG) || status=$?
[ "$status" = 75 ] || fail "--check of the hostile user's file: exit status $status"
[[ "$out" == *"NODE1.CFG: belongs to uid $hostile_uid"* ]] || fail "--check of the hostile user's file: $out"
[[ "$out" != *"$target"* ]] || fail "--check of the hostile user's file read it: $out"

finish "a configuration file is used only when it is the runner's or root's and only its owner may write it"
