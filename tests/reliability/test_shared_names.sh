#!/usr/bin/env bash
# 4. The name as written comes first, in a sticky shared directory (1777) where the hostile
# user may add files of any name: the configuration file named on the command line and the
# log path that exist exactly as written are the files used, not the hostile user's files
# whose names upper-case alike; a name that exists only upper-cased is still found.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

node=$(shared_dir node 1777)
secret="$home/secret.txt"

fresh() {
    find "$node" -mindepth 1 -delete
    printf 'keep me\r\n' >"$secret"
    give "$sysop_uid" 0600 "$secret"
}

# The SysOp's file, written as root and given to the SysOp.
sysop_file() {  # writer, file, arguments...
    local writer=$1 file=$2
    shift 2
    mkdir -p "$(dirname "$file")"
    "$writer" "$file" "$@"
    give "$sysop_uid" 0644 "$file"
}

# The hostile user's file of the same kind.
hostile_file() {  # writer, file, arguments...
    local writer=$1 file=$2
    shift 2
    "$writer" "$world/.planted" "$@"
    chmod 644 "$world/.planted"
    as_hostile cp "$world/.planted" "$file"
}

expect_the_sysops_bulletin() {  # what
    expect_status "$1" 0
    check "$1: the bulletin is not that of the SysOp's log" is_new_bulletin "$node/CALLERS.BBS"
    grep -q FORGED "$node/CALLERS.BBS" 2>/dev/null && fail "$1: the hostile user's caller is listed"
    [ "$(cat "$secret")" = $'keep me\r' ] || fail "$1: the SysOp's private file changed"
}

# The hostile user's NODE1.CFG would have the bulletin written over the SysOp's private file.
fresh
sysop_file write_log "$node/NODE1.LOG"
sysop_file write_config "$node/node1.cfg" NODE1.LOG CALLERS.BBS
hostile_file write_config "$node/NODE1.CFG" NODE1.LOG "$secret"
sysop_run "$node" node1.cfg
expect_the_sysops_bulletin "the configuration file as typed"

# Two logs whose names upper-case alike ("x-ä.log" and "x-å.log" both become "X-å.LOG").
for where in "" "LOGS/"; do
    fresh
    sysop_file write_log "$node/${where}x-å.log"
    [ -z "$where" ] || chmod 1777 "$node/LOGS"
    hostile_file write_log "$node/${where}x-ä.log" "FORGED CALLER"
    sysop_file write_config "$node/NODE1.CFG" "${where,,}x-å.log" CALLERS.BBS
    sysop_run "$node" NODE1.CFG
    expect_the_sysops_bulletin "the log path as written${where:+ in a directory matched by case}"
done

# Where only the upper-cased name exists, it is the file used, as before.
fresh
sysop_file write_log "$node/NODE1.LOG"
sysop_file write_config "$node/NODE1.CFG" node1.log CALLERS.BBS
sysop_run "$node" node1.cfg
expect_the_sysops_bulletin "the upper-cased names"

finish "the names as written come first"
