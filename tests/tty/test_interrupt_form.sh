#!/usr/bin/env bash
# Ctrl+C while the creation form waits for a key ends the run at once: the terminal is in its
# normal mode again and no configuration file is written.
source "$(dirname "$0")/lib.sh"

tty_begin
tty_run "$tty_program /C"
tty_wait_for 'Path\Name .CFG file...:'
tty_type "NODE1"
tty_wait_for 'Path\Name .CFG file...:NODE1_'
tty_press Enter
tty_wait_for 'Activity Log Path\file:'
tty_press C-c
tty_wait_for_prompt_at 25

tty_run_and_wait 'echo $? >exit'
[ "$(cat "$tty_dir/exit")" = 130 ] || tty_fail "exit status $(cat "$tty_dir/exit"), expected 130"
leftovers=$(cd "$tty_dir" && ls -A | grep -vxE 'exit|status')
[ -z "$leftovers" ] || tty_fail "files left behind: $leftovers"
tty_expect_sane_terminal
