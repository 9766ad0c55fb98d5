#!/usr/bin/env bash
# A terminal smaller than 80x25 shows what fits of a run's screen. The form, which is typed
# into, is not shown cut off: one line asks for a larger terminal and the form waits, keys
# typed meanwhile doing nothing; it starts, or goes on, once the terminal is large enough.
# Ctrl+C leaves it with the terminal restored.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

program=$(printf %q "$tty_program")

# The terminal made the size given, once its device says so: a program started after that
# sees it.
resize() {
    tmux_ resize-window -t "$tty_pane" -x "$1" -y "$2"
    wait_until "$tty_patience" terminal_size_is "$2 $1" || tty_fail "the terminal never became $1x$2"
}

terminal_size_is() {  # rows columns
    [ "$(stty -F "$(tmux_ display-message -p -t "$tty_pane" '#{pane_tty}')" size)" = "$1" ]
}

# Only the request is on the screen: row 1 and nothing below it.
expect_request() {
    local size=$1 rows=$2 row
    tty_wait_for_row 1 "Please enlarge the terminal to 80x25 (it is $size)."
    for row in $(seq 2 "$rows"); do
        tty_expect_row "$row" ""
    done
}

wait_for_cursor() {
    tty_wait_for_cursor "$@"
}

tty_begin

# A run that only shows its screen shows what fits.
resize 60 20
tty_run "clear; $program"
tty_wait_for_prompt_at 7
tty_expect_row 1 "ERROR  --  ERROR  --  ERROR!"
tty_expect_row 3 ".CFG file not specified on command line or not found! Use DA"
tty_expect_status 64

# The form waits at 60x20, and at sizes where only one side is large enough.
tty_run "clear; $program /C"
expect_request 60x20 20
tty_type "typed blind"
tty_press Enter
resize 100 24
expect_request 100x24 24
resize 79 30
expect_request 79x30 30

# Large enough: the form starts, untouched by the keys typed while it waited.
resize 80 25
tty_wait_for_row 1 "Enter path\\filename for this .CFG file you are creating.  DO NOT add the"
wait_for_cursor 3 24
tty_expect_row 3 "Path\\Name .CFG file...:$(printf '_%.0s' $(seq 56))"
tty_expect_row 25 "$(printf '%75s' '')OVR"
tty_type node1
tty_press Enter
wait_for_cursor 4 24

# Made smaller halfway through, the form waits again, then goes on where it was.
resize 60 20
expect_request 60x20 20
tty_type "zzz"
resize 80 25
tty_wait_for_row 3 "Path\\Name .CFG file...:NODE1"
wait_for_cursor 4 24
tty_expect_row 4 "Activity Log Path\\file:$(printf '_%.0s' $(seq 56))"
tty_type log
tty_press Enter Enter Enter Enter Enter Enter
tty_wait_for_prompt_at 6
tty_expect_row 1 "Config file NODE1.CFG created.  Run Daytally as follows:"
cmp -s "$tty_dir/NODE1.CFG" <(printf 'LOG\r\n\r\n\r\n\r\n\r\n') ||
    tty_fail "NODE1.CFG holds: $(od -c "$tty_dir/NODE1.CFG")"
tty_expect_status 0
rm "$tty_dir/NODE1.CFG"

# Ctrl+C while the form waits for a larger terminal: the prompt below the request, nothing
# written, the terminal as it was.
resize 60 20
tty_run "clear; $program /C"
expect_request 60x20 20
tty_press C-c
tty_wait_for_prompt_at 3
tty_expect_row 1 "Please enlarge the terminal to 80x25 (it is 60x20)."
tty_expect_status 130
tty_expect_files ''
tty_expect_sane_terminal

# A terminal narrower than the request: it is broken between words over the rows, the size whole.
resize 40 20
tty_run "clear; $program /C"
tty_wait_for_row 1 "Please enlarge the terminal to 80x25 (it"
tty_wait_for_row 2 "is 40x20)."
tty_expect_row 3 ""
tty_press C-c
tty_expect_status 130
tty_expect_files ''
tty_expect_sane_terminal
