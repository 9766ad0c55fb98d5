#!/usr/bin/env bash
# A terminal smaller than 80x25 shows what fits of the screen, and a terminal that changes its
# size while the form waits shows the whole screen again.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

tty_begin
tmux_ resize-window -t "$tty_pane" -x 60 -y 20
tty_run "clear; $tty_program"
tty_wait_for_prompt_at 5
tty_expect_row 1 "ERROR  --  ERROR  --  ERROR!"
tty_expect_row 3 ".CFG file not specified on command line or not found! Use DA"
tty_run_and_wait 'echo $? >exit'
[ "$(cat "$tty_dir/exit")" = 64 ] || tty_fail "exit status $(cat "$tty_dir/exit"), expected 64"

tty_run "clear; $tty_program /C"
tty_wait_for 'Path\Name .CFG file...:_____'
tty_expect_row 1 "Enter path\\filename for this .CFG file you are creating.  DO"
tmux_ resize-window -t "$tty_pane" -x 80 -y 25
tty_wait_for_row 1 "Enter path\\filename for this .CFG file you are creating.  DO NOT add the"
tty_wait_for_row 25 "$(printf '%75s' '')OVR"
[ "$(tty_cursor)" = "3 24" ] || tty_fail "the cursor is not in the first field"
tty_press C-c
tty_wait_for_prompt_at 25
tty_expect_sane_terminal
