#!/usr/bin/env bash
# An arrow key whose bytes come apart (ssh, a serial line) is still the arrow key: the Esc that
# begins it waits for the rest, and is a key of its own only after a longer silence.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

tty_begin
tty_run "clear; $tty_program /C"
tty_wait_for 'Path\Name .CFG file...:_____'
tty_type ab
tty_wait_for 'Path\Name .CFG file...:ab___'
[ "$(tty_cursor)" = "3 26" ] || tty_fail "the cursor is not behind ab"

# Left arrow, Esc first and "[D" 40 ms later: the gap is the delay of a slow line, on purpose.
tty_send_hex 1b
sleep 0.04
tty_send_hex 5b 44
wait_until "$tty_patience" tty_cursor_is 3 25 ||
    tty_fail "the split Left arrow did not move the cursor"
tty_expect_row 3 'Path\Name .CFG file...:ab______________________________________________________'

# A lone Esc still ends the field.
tty_send_hex 1b
tty_wait_for_row 3 'Path\Name .CFG file...:'
tty_press C-c
tty_wait_for '$'
tty_expect_status 130
