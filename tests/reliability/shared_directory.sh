# shellcheck shell=bash
# Helpers for the tests of a BBS directory shared with other users. Three plain users stand in
# for the people around a multi-node BBS, each dropped to with setpriv and all in the BBS's
# group: the SysOp, who runs Daytally; the BBS's own user; and a hostile user who may write the
# shared directories as everyone in the group may. Source it with the program's path as $1.
# Skips (77) unless run as root with setpriv, as the tests are in CI.

# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
# Every check is told, and the script ends with finish.
script_go_on=1
# shellcheck source=preload.sh
source "$(dirname "${BASH_SOURCE[0]}")/preload.sh"

[ "$(id -u)" = 0 ] || skip "only root can act as the other users"
need_commands setpriv
built=$(script_program "$@")

# Numeric ids that need no entry in /etc/passwd.
bbs_group=4100
sysop_uid=4101
hostile_uid=4102
bbs_uid=4103

world=$(script_temporary_directory)
script_remove_at_exit "$world"
chmod 755 "$world"
# Steps of the tests to undo before the directory goes, in the order added.
world_cleanup=()
world_end() {
    local step
    for step in "${world_cleanup[@]}"; do eval "$step" || true; done
}
script_at_exit world_end

# A copy every user may run, whatever the permissions of the build directory.
install -m 755 "$built" "$world/daytally"
program="$world/daytally"

# The SysOp's own directory, which nobody else may enter.
home="$world/home"
mkdir "$home"
chown "$sysop_uid:$bbs_group" "$home"
chmod 700 "$home"

as_sysop() { setpriv --reuid="$sysop_uid" --regid="$bbs_group" --clear-groups -- "$@"; }
as_hostile() { setpriv --reuid="$hostile_uid" --regid="$bbs_group" --clear-groups -- "$@"; }
as_bbs() { setpriv --reuid="$bbs_uid" --regid="$bbs_group" --clear-groups -- "$@"; }

# A directory that everyone in the BBS's group may write (2775), or everyone at all with the
# sticky bit (1777); its path is printed.
shared_dir() {  # name, mode
    mkdir -p "$world/$1"
    chown "0:$bbs_group" "$world/$1"
    chmod "$2" "$world/$1"
    echo "$world/$1"
}

# Gives a file to a user of the group, with the mode given.
give() {  # uid, mode, file...
    local uid=$1 mode=$2
    shift 2
    chown "$uid:$bbs_group" "$@"
    chmod "$mode" "$@"
}

today=$(date +%m/%d/%y)

# A log of today with one call of the caller named (JOHN Q PUBLIC by default).
write_log() {  # file, caller
    printf '%s\r\n' "---------- $today" \
        "14:02 ${2:-JOHN Q PUBLIC} [REGULAR] - SPRINGFIELD, IL at 2400 bps $today" \
        "      Bulletin #1 read" \
        "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left" >"$1"
}

# A log of today with many calls, numbered after the caller's name (CALLER by default): a
# bulletin far larger than a pipe holds.
write_busy_log() {  # file, calls, caller
    awk -v day="$today" -v calls="$2" -v name="${3:-CALLER}" 'BEGIN {
        printf "---------- %s\r\n", day
        for (i = 0; i < calls; i++) {
            printf "14:02 %s %d [REGULAR] - NORFOLK, VA at 2400 bps %s\r\n", name, i, day
            printf "14:35 Signed off NORMALLY - Time Logged: %d with 27 left\r\n", i % 60
        }
    }' >"$1"
}

write_config() {  # file, log path, display path
    printf '%s\r\n' "$2" "The Test Board" "Sam SysOp" "$3" Y >"$1"
}

# The bulletin of a run on the log of write_log, for comparing with what a run wrote.
expected_bulletin() {  # caller
    local dir
    dir=$(mktemp -d "$world/reference-XXXXXX")
    write_log "$dir/NODE1.LOG" "$1"
    write_config "$dir/NODE1.CFG" NODE1.LOG CALLERS.BBS
    (cd "$dir" && "$program" NODE1.CFG >/dev/null) || { echo "FAIL: the reference run failed" >&2; exit 1; }
    cat "$dir/CALLERS.BBS"
    rm -rf "$dir"
}
bulletin=$(expected_bulletin "JOHN Q PUBLIC" | od -An -tx1)

# True when the file holds the bulletin of JOHN Q PUBLIC's day.
is_new_bulletin() {
    [ -f "$1" ] && [ "$(od -An -tx1 <"$1")" = "$bulletin" ]
}

# Everything under a directory: names, kinds, owners, modes, link targets and contents.
state_of() {
    (cd "$1" && find . -printf '%p %y %U:%G %m %l\n' | sort &&
        find . -type f -print0 | sort -z | xargs -0r md5sum)
}

# Runs the program as the SysOp in a directory; sets $status and $err.
# With only_the_run_tells=1, a failure that only the run's own writing finds (a reader that
# goes away) is not asked of the check. With run_bound set, the check and the run are each
# killed after that many seconds (a run that never ends ends with 137).
sysop_run() {  # dir, args...
    local dir=$1
    shift
    local bound=(timeout -s KILL "${run_bound:-0}")
    # --check first, on the same files: it ends as the run then does.
    local checked=0
    (cd "$dir" && "${bound[@]}" setpriv --reuid="$sysop_uid" --regid="$bbs_group" --clear-groups \
        -- "$program" --check "$@" >"$world/.check" 2>&1) || checked=$?
    status=0
    (cd "$dir" && "${bound[@]}" setpriv --reuid="$sysop_uid" --regid="$bbs_group" --clear-groups \
        -- "$program" "$@" >/dev/null 2>"$world/.err") || status=$?
    # The report's rows, and apart from them the line that tells what failed.
    read_err
    [ "${only_the_run_tells:-0}" = 1 ] || [ "$checked" = "$status" ] ||
        fail "--check $* in $dir ended with $checked, the run with $status: $(tail -n 1 "$world/.check")"
}

# The run's standard error: the report's rows in err, the line that tells the failure in told.
read_err() {
    err=$(sed '/^daytally: /d' "$world/.err")
    told=$(grep '^daytally: ' "$world/.err" || true)
}

report() {  # code, message
    printf 'ERROR  --  ERROR  --  ERROR!\nThe following error has occured!  %s\n%s' "$1" "$2"
}

# The run ended with the code and its report (or, for 0, with the completion box).
expect_status() {  # case, code
    [ "$status" = "$2" ] || { fail "$1: exit status $status, wanted $2 ($err)"; return 0; }
    if [ "$2" = 75 ]; then
        [ "$err" = "$(report 75 'PATH / FILE ACCESS ERROR!')" ] || fail "$1: report $err"
        [ -n "$told" ] || fail "$1: no line telling the failure"
    fi
    if [ "$2" = 0 ]; then
        [ -z "$err" ] || fail "$1: printed on standard error: $err"
    fi
}

# Hidden names beside a file of the directory: temporaries left behind.
temporaries_in() {  # dir
    find "$1" -maxdepth 1 -name '.*' ! -name . -printf '%f\n'
}

# The library of hooks (hooks.c), built for every user to preload; fails (and says why) where
# none can be built or preloaded.
build_hooks() {
    build_preload_hooks "$world"
}

# Runs the program as the SysOp with the hooks preloaded and the variables given; sets $status
# and $err. A run that waits on a step that never comes ends after 60 s.
hooked_sysop_run() {  # dir, VARIABLE=value..., -- args...
    local dir=$1
    shift
    local variables=()
    while [ "$1" != -- ]; do
        variables+=("$1")
        shift
    done
    shift
    status=0
    # With OPEN_FILES set, the run may have that many files open.
    local limit=()
    [ -n "${OPEN_FILES:-}" ] && limit=(prlimit --nofile="$OPEN_FILES:$OPEN_FILES")
    (cd "$dir" && env "${variables[@]}" LD_PRELOAD="$world/hooks.so" timeout -s KILL 60 \
        "${limit[@]}" setpriv --reuid="$sysop_uid" --regid="$bbs_group" --clear-groups -- "$program" "$@" \
        >/dev/null 2>"$world/.err") || status=$?
    read_err
}
