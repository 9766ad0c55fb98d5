#!/usr/bin/env bash
# 10. The lock is real or the run says so. A preloaded library stands in for a file system that
# refuses flock (ENOLCK, as some network file systems do): four nodes started at once in one
# directory take turns by the record lock on the lock file, each ends with its own bulletin, and
# the lock file is gone afterwards. Where record locks are refused as well, the run fails with 75
# and its report before it scans, and the directory stays as it was. Skips (77) without a C
# compiler or under the sanitizers.
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
program=$(script_program "$@")
# shellcheck source=preload.sh
source "$(dirname "$0")/preload.sh"
can_preload || exit 77

work=$(script_temporary_directory)
script_remove_at_exit "$work"

cat >"$work/refuse.c" <<'EOF_C'
#define _GNU_SOURCE
#include <errno.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>

// flock is always refused; record locks too when DAYTALLY_REFUSE_RECORD_LOCKS is set.
int flock(int fd, int operation) {
    (void)fd;
    (void)operation;
    errno = ENOLCK;
    return -1;
}

static int recordLock(const char* name, int fd, int command, va_list args) {
    int (*real)(int, int, ...) = (int (*)(int, int, ...))dlsym(RTLD_NEXT, name);
    void* argument = va_arg(args, void*);
    const int locking = command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK ||
                        command == F_OFD_SETLKW;
    if (locking && getenv("DAYTALLY_REFUSE_RECORD_LOCKS")) {
        errno = ENOLCK;
        return -1;
    }
    return real(fd, command, argument);
}

int fcntl(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    const int result = recordLock("fcntl", fd, command, args);
    va_end(args);
    return result;
}

int fcntl64(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    const int result = recordLock("fcntl64", fd, command, args);
    va_end(args);
    return result;
}
EOF_C
"$compiler" -shared -fPIC -O2 -o "$work/refuse.so" "$work/refuse.c" -ldl

script_go_on=1

today=$(date +%m/%d/%y)
# A long log of node N, its callers named after it.
node_log() {
    awk -v node="$1" -v day="$today" 'BEGIN {
        printf "---------- %s\r\n", day
        for (i = 0; i < 20000; i++) {
            printf "14:02 NODE%d CALLER %d [REGULAR] - NORFOLK, VA at 2400 bps %s\r\n", node, i % 1000, day
            printf "      Bulletin #2 read\r\n14:03 EVENT mail\r\n"
            printf "14:35 Signed off NORMALLY - Time Logged: %d with 27 left\r\n", i % 60
        }
    }'
}
node_files() {  # dir, n
    node_log "$2" >"$1/NODE$2.LOG"
    printf '%s\r\n' "NODE$2.LOG" "Node $2" "Sam SysOp" "NODE$2.BBS" Y >"$1/NODE$2.CFG"
}

# Each node alone, without the library, for the bulletin it must end with.
mkdir "$work/alone" "$work/shared"
for n in 1 2 3 4; do
    node_files "$work/alone" "$n"
    (cd "$work/alone" && "$program" "NODE$n.CFG" >/dev/null) || fail "node $n alone failed"
    node_files "$work/shared" "$n"
done

pids=()
for n in 1 2 3 4; do
    (cd "$work/shared" && LD_PRELOAD="$work/refuse.so" exec "$program" "NODE$n.CFG" >/dev/null 2>&1) &
    pids+=($!)
done
for n in 1 2 3 4; do
    status=0
    wait "${pids[n - 1]}" || status=$?
    [ "$status" = 0 ] || fail "node $n: exit status $status"
    cmp -s "$work/shared/NODE$n.BBS" "$work/alone/NODE$n.BBS" || fail "node $n: the bulletin is wrong"
done
left=$(find "$work/shared" -mindepth 1 -printf '%f\n' | grep -vxE 'NODE[1-4]\.(CFG|LOG|BBS)' || true)
[ -z "$left" ] || fail "left in the directory: $left"

# No lock at all: 75 with its report, and nothing changed.
printf 'the old bulletin\r\n' >"$work/shared/NODE1.BBS"
before=$(cd "$work/shared" && ls -A && md5sum ./*)
status=0
(cd "$work/shared" && DAYTALLY_REFUSE_RECORD_LOCKS=1 LD_PRELOAD="$work/refuse.so" \
    "$program" NODE1.CFG >"$work/out" 2>"$work/err") || status=$?
[ "$status" = 75 ] || fail "no lock at all: exit status $status"
expected=$(printf 'ERROR  --  ERROR  --  ERROR!\nThe following error has occured!  75\nPATH / FILE ACCESS ERROR!')
[ "$(sed '$d' "$work/err")" = "$expected" ] || fail "no lock at all: report $(cat "$work/err")"
[[ "$(tail -n 1 "$work/err")" == "daytally: "* ]] || fail "no lock at all: no line telling the failure"
[ "$(cd "$work/shared" && ls -A && md5sum ./*)" = "$before" ] || fail "no lock at all: the directory changed"

finish "where flock is refused the runs take turns by a record lock, and without any lock they fail"
