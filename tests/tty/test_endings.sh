#!/usr/bin/env bash
# Every ending, on terminals whose terminfo strings carry padding (vt100, vt102) and on one with
# colours (xterm-256color): no padding mark reaches the screen, the final screen stays where it
# was with the shell's prompt below it, and the rows below are in the terminal's own colours.
# The endings: Ctrl+C and Ctrl+\ in a run and in the form, out of memory in both, an error
# report and a completed run.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

today=$(date +%m/%d/%y)
examples=$(cd "$(dirname "$0")/../../examples" && pwd)

# Out of memory comes from a hook preloaded into the program: once the file MEMORY-GONE is in
# its directory, malloc fails (the program's operator new is linked in and asks malloc).
memory_hook=""
hooks=$(mktemp -d)
output=$hooks/output
if command -v "${CC:-cc}" >/dev/null && ! ldd "$tty_program" 2>/dev/null | grep libasan >/dev/null; then
    cat >"$hooks/hook.c" <<'CODE'
#include <stddef.h>
#include <unistd.h>
extern void* __libc_malloc(size_t size);
void* malloc(size_t size) {
    if (access("MEMORY-GONE", F_OK) == 0) return NULL;
    return __libc_malloc(size);
}
CODE
    if "${CC:-cc}" -shared -fPIC -O1 -o "$hooks/hook.so" "$hooks/hook.c" 2>"$hooks/log"; then
        memory_hook=$hooks/hook.so
    fi
fi
[ -n "$memory_hook" ] || echo "no out-of-memory hook (no compiler, or a sanitizer build): those endings are left out"

fresh_pane() {  # name, TERM
    tmux_ kill-server >/dev/null 2>&1
    tty_socket="endings-$$-$1"
    find "$tty_dir" -mindepth 1 -delete
    tty_begin "$2"
    tmux_ pipe-pane -t "$tty_pane" -O "cat >>'$output'"
}

# The last row of the pane that is not empty; the form's mode row (INS or OVR) left out.
last_row() {
    tty_screen | awk '$0 != "" && !/^ +(INS|OVR)$/ {last = NR} END {print last + 0}'
}

# True once the shell's prompt stands alone on a row with the cursor behind it; that row is
# left in row.
prompt_shown() {
    row=$(tty_screen | awk '$0 == "$" {row = NR} END {print row + 0}')
    [ "$row" -gt 0 ] && tty_cursor_is "$row" 3
}

# After an ending: rows 1 to $1 are as $2 held them, the prompt stands below them, nothing
# else is left on the screen, and no padding mark was ever written to the terminal.
expect_prompt_below() {  # rows, screen before, what
    local rows=$1 before=$2 what=$3 row=0
    wait_until "$tty_patience" prompt_shown || tty_fail "$what: no prompt with the cursor behind it"
    [ "$row" -gt "$rows" ] || tty_fail "$what: no prompt below row $rows"
    [ "$(tty_screen | head -n "$rows")" = "$(head -n "$rows" <<<"$before")" ] ||
        tty_fail "$what: the final screen moved or changed; it was:
$before"
    tty_screen | grep -E '^ +(INS|OVR)$' >/dev/null && tty_fail "$what: the mode row stays on the screen"
    tty_screen | grep -F '$<' >/dev/null && tty_fail "$what: a padding mark on the screen"
    grep -qF '$<' "$output" && tty_fail "$what: a padding mark was written"
    return 0
}

# The rows from $1 down hold no colour (on a terminal that has colours).
expect_own_colours_from() {  # row, what
    local colours
    colours=$(tty_screen_with_colours | sed -n "$1,\$p")
    grep -q $'\e\[4[0-7]m' <<<"$colours" && tty_fail "$2: coloured rows below the screen: $(cat -v <<<"$colours")"
    return 0
}

# A node whose log is a FIFO that this script keeps open, so the run waits in its scan.
start_waiting_run() {
    printf '%s\r\n' NODE1.FIFO "The Test Board" "Sam SysOp" TODAY.BBS Y >"$tty_dir/NODE1.CFG"
    mkfifo "$tty_dir/NODE1.FIFO"
    exec 3<>"$tty_dir/NODE1.FIFO"
    printf -- '---------- %s\r\n14:02 CALLER 1 [REGULAR] - NORFOLK, VA at 2400 bps %s\r\n' \
        "$today" "$today" >&3
    tty_run "ulimit -c 0; clear; $1 $tty_program node1.cfg"
    tty_wait_for 'Reading Line:'
    tty_wait_for_row 1 "$(tty_row 1)"
}

start_form() {
    tty_run "ulimit -c 0; clear; $1 $tty_program /C"
    tty_wait_for 'Path\Name .CFG file...:_____'
    tty_type node1
    tty_press Enter
    tty_wait_for 'Activity Log Path\file:_____'
    tty_press IC
    tty_wait_for "$(printf '%75s' '')INS"
}

# An ending's start: $what is set, a fresh pane on $term started by the command given, its
# screen then kept in $before and its last row in $rows.
begin_ending() {  # what, pane, start command...
    what=$1
    fresh_pane "$2" "$term"
    shift 2
    "$@"
    before=$(tty_screen)
    rows=$(last_row)
}

# On a terminal with colours, the rows from $1 down are in the terminal's own.
expect_own_colours_below() {  # row
    [[ "$term" == vt10? ]] || expect_own_colours_from "$1" "$what"
}

# The log the waiting run reads ends.
close_log() {
    exec 3>&-
}

# Malloc fails from now on; the command given makes the program ask for memory, and it ends
# with 7.
run_out_of_memory() {  # command...
    touch "$tty_dir/MEMORY-GONE"
    "$@"
    expect_prompt_below "$rows" "$before" "$what"
    rm "$tty_dir/MEMORY-GONE"
    tty_expect_status 7
}

for term in vt100 vt102 xterm-256color; do
    infocmp "$term" >/dev/null 2>&1 || tty_fail "terminfo has no $term"
    for key in C-c 'C-\'; do
        begin_ending "$term, $key in a run" "run-$term-${#key}" start_waiting_run ""
        tty_press "$key"
        expect_prompt_below "$rows" "$before" "$what"
        close_log
        expect_own_colours_below $((rows + 1))

        begin_ending "$term, $key in the form" "form-$term-${#key}" start_form ""
        tty_press "$key"
        expect_prompt_below "$rows" "$before" "$what"
        expect_own_colours_below $((rows + 1))
    done

    if [ -n "$memory_hook" ]; then
        begin_ending "$term, out of memory in a run" "memory-run-$term" \
            start_waiting_run "LD_PRELOAD=$memory_hook"
        run_out_of_memory close_log  # the writing phase asks for memory
        expect_own_colours_below $((rows + 1))

        begin_ending "$term, out of memory in the form" "memory-form-$term" \
            start_form "LD_PRELOAD=$memory_hook"
        run_out_of_memory tty_type "a name longer than any short text"
    fi

    # An error report: the report's colours stay on its rows, the rows below are the terminal's.
    what="$term, an error report"
    fresh_pane "error-$term" "$term"
    printf 'missing.log\r\nThe BBS\r\nThe SysOp\r\nout.bbs\r\nY\r\n' >"$tty_dir/NODE1.CFG"
    tty_run "clear; $tty_program node1.cfg 2>/dev/null"
    tty_wait_for_prompt_at 5
    expect_prompt_below 4 "$(tty_screen)" "$what"
    expect_own_colours_below 5

    # A completed run.
    what="$term, a completed run"
    fresh_pane "done-$term" "$term"
    sed -e "s|{TODAY}|$today|g" -e "s|{YESTERDAY}|$(date -d yesterday +%m/%d/%y)|g" \
        "$examples/NODE1.LOG" >"$tty_dir/NODE1.LOG"
    cp "$examples/NODE1.CFG" "$tty_dir/NODE1.CFG"
    tty_run "clear; $tty_program node1.cfg"
    tty_wait_for_prompt_at 5
    expect_prompt_below 4 "$(tty_screen)" "$what"
    expect_own_colours_below 5
    tty_expect_sane_terminal
    rm -f "$output"
done
rm -rf "$hooks"
echo "PASS: endings"
