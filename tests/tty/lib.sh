# shellcheck shell=bash disable=SC2034
# Helpers for the terminal tests. Each test runs a plain shell in a tmux server of its own, in a
# pane of 80x25 whose current directory is a fresh temporary directory, types into it and
# reads the pane back. Source it with the program's path as $1.

# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
need_commands tmux
tty_program=$(script_program "$@")
tty_socket="daytally-tty-$$-$RANDOM"
tty_dir=$(script_temporary_directory)
script_remove_at_exit "$tty_dir"
tty_pane=""
# The pane is read through pipes whose reader may stop early (grep -q), and a test's checks
# are its own: only unset variables end a terminal test by themselves.
set +e +o pipefail

# The server of the socket in use when the script ends: tests start fresh ones.
script_at_exit 'tmux -L "$tty_socket" kill-server >/dev/null 2>&1'
# Everything the script's end undoes, for a script that sets its own trap.
tty_end() {
    script_end
}

tmux_() {
    tmux -L "$tty_socket" "$@"
}

# The pane and the cursor, shown with every failure.
tty_show() {
    echo "--- pane:"
    tty_screen | cat -n
    echo "--- cursor (row column, from 1): $(tty_cursor)"
}
script_fail_shows=tty_show

# Prints a reason and the pane, and ends the test failed.
tty_fail() {
    fail "$@"
    exit 1
}

# Ends the tmux server in use and empties the test directory, for a test that starts a fresh
# shell: the next server is one of its own, named after $1, since a server that has just been
# told to end may still be there for a moment.
tty_fresh_server() {  # name
    tmux_ kill-server >/dev/null 2>&1
    tty_socket="daytally-tty-$$-$1"
    find "$tty_dir" -mindepth 1 -delete
}

# Starts the shell, with TERM as given (default tmux-256color), and waits for its prompt.
tty_begin() {
    local term=${1:-tmux-256color}
    tmux_ -f /dev/null new-session -d -x 80 -y 25 -c "$tty_dir" \
        "env -i PATH=/usr/local/bin:/usr/bin:/bin HOME='$tty_dir' TERM=$term LANG=C.UTF-8 \
         HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile --noediting -i" \; \
        set-option -g status off
    tty_pane=$(tmux_ display-message -p '#{pane_id}')
    tty_wait_for '$'
    local size
    size=$(tmux_ display-message -p -t "$tty_pane" '#{pane_width}x#{pane_height}')
    [ "$size" = 80x25 ] || tty_fail "the pane is $size, not 80x25"
}

# The pane as text, one line per row, trailing blanks removed.
tty_screen() {
    tmux_ capture-pane -p -t "$tty_pane"
}

# The pane with its colours as escape sequences.
tty_screen_with_colours() {
    tmux_ capture-pane -p -e -t "$tty_pane"
}

# Row n of the pane (from 1).
tty_row() {
    tty_screen | sed -n "$1p"
}

# The cursor as "row column", both from 1.
tty_cursor() {
    local y x
    read -r y x < <(tmux_ display-message -p -t "$tty_pane" '#{cursor_y} #{cursor_x}')
    echo "$((y + 1)) $((x + 1))"
}

# The processes the pane's shell started: the program it runs in the foreground.
tty_program_pid() {
    pgrep -P "$(tmux_ display-message -p -t "$tty_pane" '#{pane_pid}')"
}

# Types text literally.
tty_type() {
    tmux_ send-keys -t "$tty_pane" -l "$1"
}

# Presses keys by their tmux names (Enter, Escape, Home, C-c ...).
tty_press() {
    tmux_ send-keys -t "$tty_pane" "$@"
}

# Sends bytes given in hexadecimal, as a terminal would send them.
tty_send_hex() {
    tmux_ send-keys -t "$tty_pane" -H "$@"
}

# Types a command line and Enter.
tty_run() {
    tty_type "$1"
    tty_press Enter
}

# How long the waits for the pane give the program and the shell, in seconds.
tty_patience=20

tty_shows() {  # text
    tty_screen | grep -F -- "$1" >/dev/null
}

tty_row_is() {  # row, text
    [ "$(tty_row "$1")" = "$2" ]
}

tty_cursor_is() {  # row, column
    [ "$(tty_cursor)" = "$1 $2" ]
}

tty_prompt_is_at() {  # row
    tty_row_is "$1" '$' && tty_cursor_is "$1" 3
}

# Waits until the pane shows the text.
tty_wait_for() {
    wait_until "$tty_patience" tty_shows "$1" || tty_fail "the pane never showed: $1"
}

# Waits until row n is exactly the text.
tty_wait_for_row() {
    wait_until "$tty_patience" tty_row_is "$1" "$2" || tty_fail "row $1 never became: $2"
}

# Waits until the cursor stands at row, column: the field there is open.
tty_wait_for_cursor() {
    wait_until "$tty_patience" tty_cursor_is "$1" "$2" ||
        tty_fail "the cursor never reached row $1, column $2"
}

# Waits until the shell's prompt stands alone at row n with the cursor behind it.
tty_wait_for_prompt_at() {
    wait_until "$tty_patience" tty_prompt_is_at "$1" || tty_fail "no prompt at row $1"
}

# Fails unless row n is exactly the text.
tty_expect_row() {
    local row=$1 text=$2 actual
    actual=$(tty_row "$row")
    [ "$actual" = "$text" ] || tty_fail "row $row is '$actual', expected '$text'"
}

# Fails unless the command (keys sent to the pane) makes the program ring the bell.
tty_expect_bell() {  # what, command...
    local what=$1
    shift
    # The program rings once for bells less than 20 ms apart, so that much time must pass after
    # the last one: nothing shows when it has, so it is a fixed time, well above the gap.
    sleep 0.05
    tmux_ pipe-pane -t "$tty_pane" -O "cat >'$tty_dir/output'"
    "$@"
    wait_until "$tty_patience" grep -q $'\a' "$tty_dir/output" 2>/dev/null ||
        tty_fail "no bell for $what"
    tmux_ pipe-pane -t "$tty_pane"
    rm -f "$tty_dir/output"
}

# Runs a command in the pane and waits until it has ended; its exit status is left in the
# file named status in the test directory.
tty_run_and_wait() {
    rm -f "$tty_dir/status"
    tty_run "$1; echo \$? >status"
    wait_until "$tty_patience" test -s "$tty_dir/status" || tty_fail "the command did not end: $1"
}

# Fails unless the program that has just ended in the pane ended with status n.
tty_expect_status() {
    tty_run_and_wait 'echo $? >exit'
    [ "$(cat "$tty_dir/exit")" = "$1" ] || tty_fail "exit status $(cat "$tty_dir/exit"), expected $1"
}

# Fails unless the test directory holds just the names given (each followed by a blank), apart
# from the files the tests themselves write there.
tty_expect_files() {
    local names
    names=$(cd "$tty_dir" && ls -A | grep -vxE 'modes|modes.before|modes.after|status|exit' | tr '\n' ' ')
    [ "$names" = "$1" ] || tty_fail "the directory holds '$names', expected '$1'"
}

# Fails unless the terminal is in its normal line mode again: the modes the shell relies on
# are on and typed text is echoed.
tty_expect_sane_terminal() {
    tty_run_and_wait "stty -a >modes"
    local mode
    for mode in icanon echo isig icrnl opost onlcr; do
        grep -qE "(^|[ ;])$mode([ ;]|$)" "$tty_dir/modes" ||
            tty_fail "the terminal mode $mode is off: $(cat "$tty_dir/modes")"
    done
    tty_type "echo typed-text"
    tty_wait_for '$ echo typed-text'
    tty_press Enter
}
