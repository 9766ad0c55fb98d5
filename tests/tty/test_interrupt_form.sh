#!/usr/bin/env bash
# Ctrl+C, SIGTERM and SIGHUP while the creation form waits for a key end the run at once: the
# terminal is in its normal mode again and no configuration file is written.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# Starts the form in a fresh shell and waits in its second field.
start_form() {
    tty_fresh_server "interrupt-$1"
    tty_begin
    tty_run "$tty_program /C"
    tty_wait_for 'Path\Name .CFG file...:'
    tty_type "NODE1"
    tty_wait_for 'Path\Name .CFG file...:NODE1_'
    tty_press Enter
    tty_wait_for 'Activity Log Path\file:'
}

program_pid() {
    tty_program_pid
}

expect_clean_end() {
    tty_run_and_wait 'echo $? >exit'
    [ "$(cat "$tty_dir/exit")" = "$1" ] || tty_fail "exit status $(cat "$tty_dir/exit"), expected $1"
    local leftovers
    leftovers=$(cd "$tty_dir" && ls -A | grep -vxE 'exit|status')
    [ -z "$leftovers" ] || tty_fail "files left behind: $leftovers"
    tty_expect_sane_terminal
}

start_form ctrl-c
tty_press C-c
# Below the form's rows (the shell adds an empty line after Ctrl+C), the mode row gone.
tty_wait_for_prompt_at 6
tty_expect_row 1 "Enter path\\filename for this .CFG file you are creating.  DO NOT add the"
tty_expect_row 25 ""
expect_clean_end 130

for signal in TERM HUP; do
    start_form "$signal"
    pid=$(program_pid)
    [ -n "$pid" ] || tty_fail "the program is not running"
    kill -s "$signal" "$pid"
    tty_wait_for '$'
    expect_clean_end $((128 + $(kill -l "$signal")))
done

# Keys typed for the form and not read yet when Ctrl+C comes are dropped, not run by the shell.
# The program is held stopped while they and the Ctrl+C arrive; it runs under a shell without
# job control, so that the pane's shell does not take the terminal back meanwhile.
tty_fresh_server interrupt-typed-ahead
tty_begin
tty_run "bash -c '$tty_program /C; exit \$?'"
tty_wait_for 'Path\Name .CFG file...:'
inner=$(program_pid)
pid=$(pgrep -P "$inner")
[ -n "$pid" ] || tty_fail "the program is not running"
kill -STOP "$pid"
wait_until 10 is_stopped "$pid" || tty_fail "the program did not stop"
tty_type "touch typed-ahead"
tty_press Enter
tty_press C-c
# The keys have all come once the Ctrl+C after them waits for the stopped program.
wait_until 10 signal_pending "$pid" 2 || tty_fail "the Ctrl+C never reached the program"
kill -CONT "$pid"
tty_wait_for '$'
expect_clean_end 130
[ ! -e "$tty_dir/typed-ahead" ] || tty_fail "the shell ran the keys typed for the form"
