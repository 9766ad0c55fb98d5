#!/usr/bin/env bash
# A configuration whose activity log is missing ends with the report of code 53, on the green
# of the scan phase: yellow on green, over the whole screen.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

printf 'missing.log\r\nThe BBS\r\nThe SysOp\r\nout.bbs\r\nY\r\n' >"$tty_dir/NODE1.CFG"

tty_begin
tty_run "$tty_program node1.cfg"
tty_wait_for_prompt_at 7
tty_expect_row 1 "ERROR  --  ERROR  --  ERROR!"
tty_expect_row 2 "The following error has occured!  53"
tty_expect_row 3 ".CFG file not specified on command line or not found! Use DAYTALLY /C to create"
tty_expect_row 4 "a .CFG configuration file."
# Below the report, once the terminal is the shell's again: what failed, and where.
tty_expect_row 5 "daytally: activity log missing.log (line 1 of node1.cfg): no such file or direct"
tty_expect_row 6 "ory"

# Bright yellow (93) on green (42) from the first cell on; the rows below the report are in the
# terminal's own colours again, the prompt's row among them.
colours=$(tmux_ capture-pane -p -e -t "$tty_pane")
first=$(sed -n 1p <<<"$colours")
[[ "$first" == $'\e[93m\e[42mERROR  --'* ]] || tty_fail "row 1 is not yellow on green: $(cat -v <<<"$first")"
below=$(sed -n '5,$p' <<<"$colours")
[[ "$below" != *$'\e[42m'* ]] || tty_fail "rows below the report are green: $(cat -v <<<"$below")"

tty_run_and_wait 'echo $? >exit'
[ "$(cat "$tty_dir/exit")" = 53 ] || tty_fail "exit status $(cat "$tty_dir/exit"), expected 53"
[ -e "$tty_dir/out.bbs" ] && tty_fail "a display file was written"
tty_expect_sane_terminal
