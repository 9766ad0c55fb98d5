# shellcheck shell=bash
# What the test scripts share: strict mode, fail() and skip(), the program named as the first
# argument, temporary directories removed at the end, and waits for a state with a bound.
# Source it first; the libraries of the terminal and shared-directory tests source it too,
# and a script that sources both gets it once.

[ -z "${script_sourced:-}" ] || return 0
script_sourced=1
# Under pipefail a reader that stops early (grep -q, head) can fail the writer it leaves with
# unread output: matches are asked of a grep that reads to the end, its output sent away.
set -euo pipefail

# Steps run as the script ends, however it ends; the last one added runs first.
script_exit_steps=()
script_at_exit() {
    script_exit_steps=("$1" "${script_exit_steps[@]}")
}
# shellcheck disable=SC2317  # called by the trap
script_end() {
    local step
    for step in "${script_exit_steps[@]}"; do eval "$step" || true; done
}
trap script_end EXIT

# fail ends the test at once, unless the script set script_go_on=1: then it counts and the
# script goes on to finish. A function named in script_fail_shows prints what helps the reader
# (the pane of a terminal test).
failures=0
script_go_on=0
script_fail_shows=""
fail() {
    echo "FAIL: $*" >&2
    [ -z "$script_fail_shows" ] || "$script_fail_shows" >&2
    if [ "$script_go_on" = 1 ]; then
        failures=$((failures + 1))
        return 0
    fi
    exit 1
}

check() {  # what, command...
    local what=$1
    shift
    "$@" || fail "$what"
}

# Ends a script that went on past its failures: PASS when there were none.
finish() {  # what passed
    [ "$failures" = 0 ] && echo "PASS: $1"
    exit $((failures > 0))
}

# The test cannot be set up here: it says why and is counted as skipped.
skip() {
    echo "SKIP: $*"
    exit 77
}

# The rest of the test cannot be set up here: a script that went on past its failures ends
# failed if it had any, else skipped with the reason; it never passes on what it left out.
skip_rest() {  # reason
    [ "$failures" = 0 ] || exit 1
    skip "$1"
}

need_commands() {  # command...
    local name
    for name in "$@"; do
        command -v "$name" >/dev/null 2>&1 || skip "$name is missing"
    done
}

# The absolute path of the program given as the script's first argument; usage and 2 without
# one: program=$(script_program "$@").
script_program() {  # the script's arguments...
    if [ $# -lt 1 ] || [ ! -x "$1" ]; then
        echo "usage: $0 path/to/program" >&2
        exit 2
    fi
    realpath "$1"
}

# A fresh temporary directory: dir=$(script_temporary_directory), then
# script_remove_at_exit "$dir" to have it removed with everything in it at the end.
script_temporary_directory() {
    mktemp -d "${TMPDIR:-/tmp}/daytally-test-XXXXXX"
}

script_remove_at_exit() {  # path
    script_at_exit "rm -rf $(printf %q "$1")"
}

# Asks until the command succeeds, for at most the seconds given; false when the time ran out.
wait_until() {  # seconds, command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# True while the process sleeps for a set time: a run that found its directory's turn held
# sleeps so between its tries, and nowhere else.
sleeps_between_tries() {  # pid
    local call
    [ -n "$1" ] && read -r call _ 2>/dev/null <"/proc/$1/syscall" || return 1
    # clock_nanosleep or nanosleep, on x86-64 and on the generic table (arm64, riscv64).
    case "$(uname -m):$call" in
        x86_64:230 | x86_64:35) return 0 ;;
        x86_64:*) return 1 ;;
        *:115 | *:101) return 0 ;;
    esac
    return 1
}

# True while the process waits in a read (read, readv or pread64), or in a poll for something
# to read (poll or ppoll).
blocked_in_read() {  # pid
    local call
    [ -n "$1" ] && read -r call _ 2>/dev/null <"/proc/$1/syscall" || return 1
    case "$(uname -m):$call" in
        x86_64:0 | x86_64:19 | x86_64:17 | x86_64:7 | x86_64:271) return 0 ;;
        x86_64:*) return 1 ;;
        *:63 | *:65 | *:67 | *:73) return 0 ;;
    esac
    return 1
}

# True while the process waits in the open of a FIFO that nobody has opened from the other side.
waits_for_fifo_partner() {  # pid
    [ "$(cat "/proc/$1/wchan" 2>/dev/null)" = wait_for_partner ]
}

# True once the process is stopped (kill -STOP) or has ended.
is_stopped() {  # pid
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1) || return 0
    [ -z "$state" ] || [ "$state" = T ] || [ "$state" = t ]
}

# True while the signal waits to be delivered to the process (a stopped one keeps it so).
signal_pending() {  # pid, signal number
    local name mask
    while read -r name mask; do
        case "$name" in
            SigPnd: | ShdPnd:) (((16#$mask >> ($2 - 1)) & 1)) && return 0 ;;
        esac
    done <"/proc/$1/status"
    return 1
}

# A stuck lock holder: another run in the directory, on a log (HOLD.LOG, a FIFO) whose writer
# has written the day's start line and then only a blank line now and then, holds the
# directory's lock until release_lock_holder. Words given after the directory run the program (setpriv as another
# user, say). lock_holder is its process id; false when it never took the lock.
lock_holder=""
lock_holder_feeder=""
start_lock_holder() {  # program, directory, [command words...]
    local program=$1 dir=$2
    shift 2
    printf '%s\r\n' HOLD.LOG "The Test Board" "Sam SysOp" HOLD.BBS Y >"$dir/HOLD.CFG"
    mkfifo "$dir/HOLD.LOG"
    (cd "$dir" && exec "$@" "$program" HOLD.CFG >/dev/null 2>&1) &
    lock_holder=$!
    # shellcheck disable=SC2016  # expanded as the script ends
    script_at_exit '[ -z "$lock_holder" ] || kill "$lock_holder" 2>/dev/null'
    # Opened for reading too, so that the open does not wait for the run's.
    exec {lock_holder_log}<>"$dir/HOLD.LOG"
    printf '%s\r\n' "---------- $(date +%m/%d/%y)" >&"$lock_holder_log"
    # A blank line now and then: a writer silent for 60 s would make the holder give up.
    (while sleep 5; do printf '\r\n' || exit 0; done) >&"$lock_holder_log" &
    lock_holder_feeder=$!
    # shellcheck disable=SC2016  # expanded as the script ends
    script_at_exit '[ -z "$lock_holder_feeder" ] || kill "$lock_holder_feeder" 2>/dev/null'
    wait_until 10 test -e "$dir/ACTSCAN.DAT"
}

# The stuck holder's log ends: it finishes its run and lets the lock go. Its exit status.
release_lock_holder() {
    local status=0
    kill "$lock_holder_feeder" 2>/dev/null || true
    wait "$lock_holder_feeder" 2>/dev/null || true
    lock_holder_feeder=""
    exec {lock_holder_log}>&-
    wait "$lock_holder" || status=$?
    lock_holder=""
    return "$status"
}
