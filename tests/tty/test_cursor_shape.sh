#!/usr/bin/env bash
# The field editor shapes the cursor (underline to overwrite, block to insert); however the
# form ends (done, an error, Ctrl+C), the terminal's own cursor style is put back after the
# last shape the program set. The bytes the program writes are taken from the pane.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

program=$(printf %q "$tty_program")
record="$tty_dir/bytes"

# A fresh shell under TERM=$1 on a server of its own, in an emptied directory.
new_shell() {
    tty_fresh_server "cursor-$((++servers))"
    tty_begin "$1"
}
servers=0

# Everything the pane is sent from now on goes to the record.
record_start() {
    : >"$record"
    tmux_ pipe-pane -t "$tty_pane" "cat >>'$record'"
}

# Waits until the record holds all the program wrote: a mark printed after it has come
# through (typed as MA%sRK, shown as MA-RK, so the echo of the command is no mark).
record_stop() {
    tty_run "printf 'MA%sRK\n' -"
    wait_until "$tty_patience" grep -q 'MA-RK' "$record" || tty_fail "the record never got the mark"
    tmux_ pipe-pane -t "$tty_pane"
}

# The cursor styles (DECSCUSR: ESC [ n SP q) in the record, one number a line.
styles() {
    grep -aoE $'\e\\[[0-9]+ q' "$record" | tr -dc '0-9\n'
}

# Each style the session should have set was set, and the reset to the terminal's own style
# (0) came after the last of them.
expect_styles_reset() {
    local what=$1 shapes=$2 all shape
    all=$(styles | tr '\n' ' ')
    for shape in $shapes; do
        [[ " $all" == *" $shape "* ]] || tty_fail "$what: style $shape never set (styles: $all)"
    done
    [ "$(styles | tail -n 1)" = 0 ] || tty_fail "$what: no reset after the last style (styles: $all)"
}

# Starts the form, fills the first field and leaves the second in insert mode.
start_form() {
    record_start
    tty_run "clear; $program /C"
    tty_wait_for 'Path\Name .CFG file...:'
    tty_type node1
    tty_press Enter
    tty_wait_for 'Path\Name .CFG file...:NODE1'
    tty_press IC
    tty_wait_for "$(printf '%75s' '')INS"
}

tested=0
for term in tmux-256color xterm-256color; do
    infocmp "$term" >/dev/null 2>&1 || continue
    tested=$((tested + 1))

    # Done: the closing screen.
    new_shell "$term"
    start_form
    tty_press Enter Enter Enter Enter Enter Enter
    tty_wait_for 'Config file NODE1.CFG created.'
    tty_wait_for_prompt_at 6
    tty_expect_status 0
    record_stop
    expect_styles_reset "$term, done" "4 2"

    # An error: a directory stands where the file would go.
    new_shell "$term"
    mkdir "$tty_dir/NODE1.CFG"
    start_form
    tty_press Enter Enter Enter Enter Enter Enter
    tty_wait_for 'PATH / FILE ACCESS ERROR!'
    tty_wait_for_prompt_at 5
    tty_expect_status 75
    record_stop
    expect_styles_reset "$term, error" "4 2"

    # Ctrl+C while a field is open.
    new_shell "$term"
    start_form
    tty_press C-c
    tty_wait_for_prompt_at 6
    tty_expect_status 130
    record_stop
    expect_styles_reset "$term, Ctrl+C" "4 2"
done
[ "$tested" -gt 0 ] || skip "no terminal description for tmux-256color or xterm-256color"
echo "cursor shapes reset"
