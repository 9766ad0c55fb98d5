#!/usr/bin/env bash
# The line below the error report, word for word, as the users of a shared BBS directory meet
# it: paths as they were written, with the name matched where it differs; a file or link
# refused for its owner or mode told with whose it is and what would let the run go on; a
# configuration "file" that is a directory; no argument, and a name without ".CFG".
# Users without an entry in /etc/passwd are named by their number ("uid 4103").
# shellcheck disable=SC2317  # the cases' steps are called by name
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

# A user as the lines name them, and as chown takes them.
user_name() {  # uid
    local name
    name=$(getent passwd "$1" | cut -d: -f1)
    if [ -n "$name" ]; then echo "$name"; else echo "uid $1"; fi
}
chown_name() {  # uid
    local name
    name=$(getent passwd "$1" | cut -d: -f1)
    echo "${name:-$1}"
}
root=$(user_name 0)
sysop=$(user_name "$sysop_uid")
hostile=$(user_name "$hostile_uid")
bbs=$(user_name "$bbs_uid")
day=$(date +%m/%d)

as_root() { "$@"; }

# One case in a directory of its own: the node's files given to the runner, then the case's
# own changes; the run as `who` with the arguments; its status, its report and its line.
serial=0
expect_line() {  # what, mode of the directory, runner uid, who (as_...), status, line, setup, args...
    local what=$1 mode=$2 owner=$3 who=$4 code=$5 line=$6 setup=$7
    shift 7
    serial=$((serial + 1))
    dir=$(shared_dir "case$serial" "$mode")
    write_log "$dir/NODE1.LOG"
    write_config "$dir/NODE1.CFG" NODE1.LOG CALLERS.BBS
    give "$owner" 0644 "$dir/NODE1.LOG" "$dir/NODE1.CFG"
    "$setup"
    line=${line//DIR/$dir}
    status=0
    (cd "$dir" && "$who" "$program" "$@" >/dev/null 2>"$world/.err") || status=$?
    read_err
    [ "$status" = "$code" ] || fail "$what: exit status $status, wanted $code"
    [ "$(head -2 <<<"$err")" = "$(report "$code" '' | head -2)" ] || fail "$what: report $err"
    [ "$told" = "$line" ] || fail "$what: the line is
    '$told', wanted
    '$line'"
}

nothing() { :; }
stale_log() { printf '%s\r\n' "---------- 01/01/80" >"$1"; }

# 1. Paths as written, and the name each matched.
absolute_log() {
    mkdir "$dir/node1"
    stale_log "$dir/node1/NODE1.LOG"
    write_config "$dir/NODE1.CFG" "$dir/node1/NODE1.LOG" CALLERS.BBS
}
expect_line "an absolute log path" 2775 "$sysop_uid" as_sysop 62 \
    "daytally: activity log DIR/node1/NODE1.LOG (line 1 of NODE1.CFG): holds no line of today ($day)" \
    absolute_log NODE1.CFG
lower_case_log() {
    stale_log "$dir/NODE1.LOG"
    write_config "$dir/NODE1.CFG" node1.log CALLERS.BBS
}
expect_line "a log found in upper case" 2775 "$sysop_uid" as_sysop 62 \
    "daytally: activity log node1.log, found as NODE1.LOG (line 1 of node1.cfg): holds no line of today ($day)" \
    lower_case_log node1.cfg
short_configuration() { printf '%s\r\n' NODE1.LOG "The Test Board" >"$dir/NODE1.CFG"; }
expect_line "a configuration file found in upper case" 2775 "$sysop_uid" as_sysop 62 \
    "daytally: configuration file node1.cfg, found as NODE1.CFG: holds fewer than five lines" \
    short_configuration node1.cfg
missing_log() { write_config "$dir/NODE1.CFG" nolog.log CALLERS.BBS; }
expect_line "a missing log" 2775 "$sysop_uid" as_sysop 53 \
    "daytally: activity log nolog.log (line 1 of NODE1.CFG): no such file or directory" \
    missing_log NODE1.CFG
missing_directory() { write_config "$dir/NODE1.CFG" 'nowhere\node1.log' CALLERS.BBS; }
expect_line "a log in a missing directory" 2775 "$sysop_uid" as_sysop 76 \
    "daytally: activity log directory nowhere (line 1 of NODE1.CFG) does not exist" \
    missing_directory NODE1.CFG

# 2. Whose a refused file is, and what would let the run go on.
roots_bulletin() {
    printf 'the old bulletin\r\n' >"$dir/CALLERS.BBS"
    chmod 644 "$dir/CALLERS.BBS"
}
expect_line "root's bulletin where the BBS user may write" 2775 "$bbs_uid" as_bbs 75 \
    "daytally: display file CALLERS.BBS (line 4 of NODE1.CFG): CALLERS.BBS belongs to $root and may not be written by $bbs: give it to $bbs (chown $(chown_name "$bbs_uid") DIR/CALLERS.BBS) or run as its owner" \
    roots_bulletin NODE1.CFG
roots_bulletin_lower_case() {
    roots_bulletin
    write_config "$dir/NODE1.CFG" NODE1.LOG callers.bbs
}
expect_line "root's bulletin named in lower case" 2775 "$bbs_uid" as_bbs 75 \
    "daytally: display file callers.bbs, found as CALLERS.BBS (line 4 of NODE1.CFG): CALLERS.BBS belongs to $root and may not be written by $bbs: give it to $bbs (chown $(chown_name "$bbs_uid") DIR/CALLERS.BBS) or run as its owner" \
    roots_bulletin_lower_case NODE1.CFG
read_only_bulletin() {  # owner
    printf 'the old bulletin\r\n' >"$dir/CALLERS.BBS"
    give "${1:-$sysop_uid}" 0444 "$dir/CALLERS.BBS"
}
expect_line "the SysOp's read-only bulletin" 2775 "$sysop_uid" as_sysop 75 \
    "daytally: display file CALLERS.BBS (line 4 of NODE1.CFG): CALLERS.BBS is read-only: make it writable (chmod u+w DIR/CALLERS.BBS) to have it replaced" \
    read_only_bulletin NODE1.CFG
bbs_read_only_bulletin() { read_only_bulletin "$bbs_uid"; }
expect_line "the BBS user's read-only bulletin, for root" 2775 0 as_root 75 \
    "daytally: display file CALLERS.BBS (line 4 of NODE1.CFG): CALLERS.BBS is read-only: make it writable (chmod u+w DIR/CALLERS.BBS) to have it replaced" \
    bbs_read_only_bulletin NODE1.CFG
hostile_link() { as_hostile ln -s "$home/secret.txt" "$dir/CALLERS.BBS"; }
expect_line "the hostile user's link in a sticky directory" 1777 "$sysop_uid" as_sysop 75 \
    "daytally: display file CALLERS.BBS (line 4 of NODE1.CFG): the link CALLERS.BBS belongs to $hostile, and a run as $sysop follows only its own links and root's: remove it (rm DIR/CALLERS.BBS) or make it as $sysop" \
    hostile_link NODE1.CFG
roots_scan_file() { printf 'left\r\n' >"$dir/ACTSCAN.DAT"; }
expect_line "root's leftover scan file in a sticky directory" 1777 "$bbs_uid" as_bbs 75 \
    "daytally: scan file DIR/ACTSCAN.DAT: ACTSCAN.DAT was left by a run as $root: remove it as $root (rm DIR/ACTSCAN.DAT)" \
    roots_scan_file NODE1.CFG
hostile_scan_file() { as_hostile touch "$dir/ACTSCAN.DAT"; }
expect_line "the hostile user's leftover scan file in a sticky directory" 1777 "$sysop_uid" as_sysop 75 \
    "daytally: scan file DIR/ACTSCAN.DAT: ACTSCAN.DAT was left by a run as $hostile: remove it as $hostile (rm DIR/ACTSCAN.DAT)" \
    hostile_scan_file NODE1.CFG
configuration_directory() { mkdir "$dir/NODE2.CFG"; }
expect_line "a configuration file that is a directory" 2775 "$sysop_uid" as_sysop 75 \
    "daytally: configuration file NODE2.CFG: is a directory" configuration_directory NODE2.CFG

# A log or display directory that the mode keeps from the runner: whose it is, its mode, and
# what would let the run go on; for the log, the check says the same.
others_log() {  # group, mode
    chown "0:$1" "$dir/NODE1.LOG"
    chmod "$2" "$dir/NODE1.LOG"
}
roots_private_log() { others_log 0 0600; }
expect_line "root's log that only root may read" 2775 "$sysop_uid" as_sysop 75 \
    "daytally: activity log NODE1.LOG (line 1 of NODE1.CFG): NODE1.LOG belongs to $root, mode 0600, and may not be read by $sysop: chmod o+r DIR/NODE1.LOG, or run as its owner" \
    roots_private_log NODE1.CFG
group_private_log() { others_log "$bbs_group" 0640 && chmod g-r "$dir/NODE1.LOG"; }
expect_line "root's log in the runner's group, unread by the group" 2775 "$sysop_uid" as_sysop 75 \
    "daytally: activity log NODE1.LOG (line 1 of NODE1.CFG): NODE1.LOG belongs to $root, mode 0600, and may not be read by $sysop: chmod g+r DIR/NODE1.LOG" \
    group_private_log NODE1.CFG
closed_log_directory() {
    mkdir -m 0700 "$dir/logs"
    chown 0:0 "$dir/logs" && chmod g-s "$dir/logs"
    mv "$dir/NODE1.LOG" "$dir/logs/"
    write_config "$dir/NODE1.CFG" 'logs\NODE1.LOG' CALLERS.BBS
}
expect_line "a log in a directory the runner may not enter" 2775 "$sysop_uid" as_sysop 75 \
    "daytally: activity log logs\NODE1.LOG (line 1 of NODE1.CFG): the directory DIR/logs belongs to $root, mode 0700, and may not be entered by $sysop: chmod o+x DIR/logs, or run as its owner" \
    closed_log_directory NODE1.CFG
roots_display_directory() {
    mkdir -m 0755 "$dir/display"
    chown 0:0 "$dir/display" && chmod g-s "$dir/display"
    write_config "$dir/NODE1.CFG" NODE1.LOG display/CALLERS.BBS
}
expect_line "a display directory of root's" 2775 "$sysop_uid" as_sysop 75 \
    "daytally: display file display/CALLERS.BBS (line 4 of NODE1.CFG): the directory DIR/display belongs to $root, mode 0755, and may not be written by $sysop: give it to $sysop (chown $(chown_name "$sysop_uid") DIR/display) or run as its owner" \
    roots_display_directory NODE1.CFG
group_display_directory() {
    roots_display_directory
    chgrp "$bbs_group" "$dir/display"
}
expect_line "a display directory the runner's group may not write" 2775 "$sysop_uid" as_sysop 75 \
    "daytally: display file display/CALLERS.BBS (line 4 of NODE1.CFG): the directory DIR/display belongs to $root, mode 0755, and may not be written by $sysop: chmod g+w DIR/display" \
    group_display_directory NODE1.CFG
# The check tells the last case as the run does.
told_by_check=$(cd "$dir" && as_sysop "$program" --check NODE1.CFG | grep '^display file ' || true)
[ "$told_by_check" = "display file display/CALLERS.BBS (line 4 of NODE1.CFG): the directory $dir/display belongs to $root, mode 0755, and may not be written by $sysop: chmod g+w $dir/display (error 75)" ] ||
    fail "the check of a display directory the group may not write: $told_by_check"

# 3. What to type.
expect_line "no argument" 2775 "$sysop_uid" as_sysop 64 \
    "daytally: no configuration file named: daytally NODE1.CFG, daytally /C to make one, or daytally --help" nothing
expect_line "a name without .CFG" 2775 "$sysop_uid" as_sysop 53 \
    "daytally: configuration file NODE1: no such file (NODE1.CFG is there: did you mean it?)" \
    nothing NODE1
expect_line "a name without .CFG in lower case" 2775 "$sysop_uid" as_sysop 53 \
    "daytally: configuration file node1: no such file (NODE1.CFG is there: did you mean it?)" \
    nothing node1
expect_line "a name without .CFG whose .CFG file is missing too" 2775 "$sysop_uid" as_sysop 53 \
    "daytally: configuration file NODE3: no such file (daytally /C makes one)" nothing NODE3

finish "each failure line names the paths as written and says how to mend it"
