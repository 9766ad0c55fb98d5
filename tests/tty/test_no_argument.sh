#!/usr/bin/env bash
# Without an argument the program shows its error report, ends with 64, and leaves the
# terminal as the shell needs it, with the report still on the screen and the prompt below it.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

tty_begin
tty_run "$tty_program"
tty_wait_for_prompt_at 7
tty_expect_row 1 "ERROR  --  ERROR  --  ERROR!"
tty_expect_row 2 "The following error has occured!  64"
tty_expect_row 3 ".CFG file not specified on command line or not found! Use DAYTALLY /C to create"
tty_expect_row 4 "a .CFG configuration file."
line="daytally: no configuration file named: daytally NODE1.CFG, daytally /C to make one, or daytally --help"
tty_expect_row 5 "${line:0:80}"
tty_expect_row 6 "${line:80}"

tty_run_and_wait 'echo $? >exit'
[ "$(cat "$tty_dir/exit")" = 64 ] || tty_fail "exit status $(cat "$tty_dir/exit"), expected 64"
tty_expect_row 1 "ERROR  --  ERROR  --  ERROR!"
tty_expect_sane_terminal
