#!/usr/bin/env bash
# Ctrl+S and Ctrl+Q in the form are refused with the bell like other control keys, instead of
# stopping and starting the screen; the terminal's flow control is back on at every ending.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# Fails unless the terminal's flow control is on (as stty reports it to the shell).
expect_flow_control() {
    tty_run_and_wait "stty -a >modes"
    grep -qE '(^|[ ;])ixon([ ;]|$)' "$tty_dir/modes" || tty_fail "ixon is off after $1: $(cat "$tty_dir/modes")"
}

start_form() {
    tty_run "clear; $tty_program /C"
    tty_wait_for 'Path\Name .CFG file...:_____'
    tty_type ab
    tty_wait_for 'Path\Name .CFG file...:ab___'
}

tty_begin
expect_flow_control "the shell's start"
start_form
for key in C-s C-q; do
    tty_expect_bell "$key" tty_press "$key"
done
# The screen still follows the keys.
tty_type c
tty_wait_for 'Path\Name .CFG file...:abc___'
tty_press C-c
tty_wait_for '$'
tty_expect_status 130
expect_flow_control "Ctrl+C"

# A normal ending puts it back as well.
start_form
tty_press Enter Enter Enter Enter Enter Enter Enter
tty_wait_for 'Config file AB.CFG created.'
tty_expect_status 0
expect_flow_control "the closing screen"
tty_expect_sane_terminal
