#!/usr/bin/env bash
# The creation form typed into through a real terminal, under several terminal types: the
# layout, the editing keys in the forms terminals send them, the file written, the closing
# screen, Ctrl+C, and a shell that works normally afterwards.
source "$(dirname "$0")/lib.sh"

program=$(printf %q "$tty_program")

# Columns a to b of row n, blanks kept.
form_columns() {
    tty_row "$1" | awk '{ printf "%-80s", $0 }' | cut -c"$2-$3"
}

form_columns_are() {
    [ "$(form_columns "$1" "$2" "$3")" = "$4" ]
}

form_wait_for_columns() {
    local row=$1 from=$2 to=$3 text=$4
    wait_until "$tty_patience" form_columns_are "$row" "$from" "$to" "$text" ||
        tty_fail "row $row, columns $from-$to: '$(form_columns "$row" "$from" "$to")', expected '$text'"
}

form_expect_columns() {
    local actual
    actual=$(form_columns "$1" "$2" "$3")
    [ "$actual" = "$4" ] || tty_fail "row $1, columns $2-$3: '$actual', expected '$4'"
}

# Waits until the cursor stands at row, column: the field there is open.
form_wait_for_cursor() {
    tty_wait_for_cursor "$@"
}

# Sends each argument as one write of exactly those bytes.
form_send() {
    local part
    for part in "$@"; do
        # shellcheck disable=SC2046
        tty_send_hex $(printf '%s' "$part" | od -An -tx1)
    done
}

# The terminal modes are exactly those from before the run, and the shell works.
form_expect_terminal_restored() {
    tty_run_and_wait "stty -g >modes.after"
    cmp -s "$tty_dir/modes.before" "$tty_dir/modes.after" ||
        tty_fail "terminal modes $(cat "$tty_dir/modes.before") became $(cat "$tty_dir/modes.after")"
    tty_expect_sane_terminal
}

# A fresh shell under TERM=$1 in an emptied directory, on a server of its own: a server that
# has just been told to end may still be there for a moment.
form_new_shell() {
    tty_fresh_server "form-$((++form_servers))"
    tty_begin "$1"
    tty_run_and_wait "stty -g >modes.before"
}
form_servers=0

form_start() {
    form_new_shell "$1"
    tty_run_and_wait "stty -g >modes.before"
    tty_run "clear; $program /C"
    tty_wait_for 'Path\Name .CFG file...:'
}

underscores56=$(printf '_%.0s' $(seq 56))

form_session() {
    form_start "$1"

    # The first field as it opens: 56 underscores ending at column 79, column 80 untouched.
    # The cursor is placed last in a repaint, so once it stands in the field the rows below the
    # label are drawn too.
    form_wait_for_cursor 3 24
    tty_expect_row 1 'Enter path\filename for this .CFG file you are creating.  DO NOT add the'
    tty_expect_row 2 'extension .CFG!  It is automatically added for you!'
    form_expect_columns 3 1 80 "Path\\Name .CFG file...:$underscores56 "
    form_expect_columns 25 76 78 'OVR'

    tty_type node1
    tty_press Enter
    form_wait_for_cursor 4 24

    # Field 2: Home, Delete, End, Backspace, Insert, then typing in insert mode.
    tty_type abcdef
    tty_press Home DC End BSpace IC
    form_wait_for_columns 25 76 78 'INS'
    form_expect_columns 4 24 30 'bcde___'
    tty_press Home
    tty_type z
    tty_press Enter
    form_wait_for_cursor 5 24

    # Field 3 opens in insert mode; Ctrl+End empties it; Left moves back.
    form_expect_columns 25 76 78 'INS'
    tty_type 'Old name'
    tty_press C-End
    tty_type 'Omber BBS'
    tty_press Left Left Left Left
    tty_type '!'
    tty_press Enter
    form_wait_for_cursor 6 24

    # Field 4: Esc throws the typed text away.
    tty_type Jane
    form_wait_for_columns 6 24 27 'Jane'
    tty_press Escape
    form_wait_for_cursor 7 24

    # Field 5: overwrite mode again, and the other forms in which terminals send the keys.
    tty_press IC
    form_wait_for_columns 25 76 78 'OVR'
    tty_type out.bbs
    form_send $'\e[H' x $'\e[F' 1 $'\eOH' o # Home and End of xterm, both cursor key modes
    form_wait_for_columns 7 24 31 'out.bbs1'
    form_send $'\eOF' $'\b' $'\e[8~' 2 $'\x7f' # End, Ctrl+H, rxvt's End, Backspace as 127
    form_send $'\e[7~' q                      # rxvt's Home
    form_wait_for_columns 7 24 31 'qut.bbs_'
    form_send $'\e[8^'   # rxvt's Ctrl+End
    tty_type zz
    form_send $'\e[1;5F' # xterm's Ctrl+End
    tty_type out.bbs
    form_wait_for_columns 7 24 31 'out.bbs_'
    tty_press Enter
    form_wait_for_cursor 8 24

    tty_type y
    tty_press Enter
    form_wait_for_cursor 10 25

    # The whole form, every finished field redrawn without underscores.
    tty_expect_row 3 'Path\Name .CFG file...:NODE1'
    tty_expect_row 4 'Activity Log Path\file:ZBCDE'
    tty_expect_row 5 'BBS Name..............:Omber! BBS'
    tty_expect_row 6 "SysOp's Full Name.....:"
    tty_expect_row 7 'Output Path\filename..:OUT.BBS'
    tty_expect_row 8 'Show locals? (Y/N)....:Y'
    tty_expect_row 9 ''
    tty_expect_row 10 'Make Changes? (Y/N)....:N'

    # Y asks again with every answer offered; so does Esc in the last field.
    tty_type y
    tty_press Enter
    form_wait_for_cursor 3 24
    form_expect_columns 3 24 29 'NODE1_'
    tty_press Enter Enter Enter Enter Enter Enter
    form_wait_for_cursor 10 25
    tty_expect_row 5 'BBS Name..............:Omber! BBS'
    tty_press Escape
    form_wait_for_cursor 3 24
    tty_press Enter Enter Enter Enter Enter Enter Enter

    # The closing screen stays, with the shell's prompt below it.
    tty_wait_for_prompt_at 6
    tty_expect_row 1 'Config file NODE1.CFG created.  Run Daytally as follows:'
    tty_expect_row 2 'daytally NODE1.CFG <Enter>'
    tty_expect_row 3 ''
    tty_expect_row 4 'Create additional .CFG files for other nodes.  Use a different name'
    tty_expect_row 5 'for each .CFG file for those nodes (i.e., NODE1.CFG, NODE2.CFG, etc).'
    cmp -s "$tty_dir/NODE1.CFG" <(printf 'ZBCDE\r\nOmber! BBS\r\n\r\nOUT.BBS\r\nY\r\n') ||
        tty_fail "NODE1.CFG holds: $(od -c "$tty_dir/NODE1.CFG")"
    tty_expect_status 0
    tty_expect_files 'NODE1.CFG '
    form_expect_terminal_restored
}

# Ctrl+C halfway through: the run ends by the signal, no file is written, the terminal is back.
interrupt_session() {
    form_start "$1"
    tty_type node1
    tty_press Enter
    form_wait_for_cursor 4 24
    tty_type abc
    tty_press C-c
    tty_wait_for '$'
    tty_expect_status 130
    tty_expect_files ''
    form_expect_terminal_restored
}

# A file that cannot be written is reported by the error trap, and nothing is left behind.
failure_session() {
    form_start tmux-256color
    mkdir "$tty_dir/NODE1.CFG"
    tty_type node1
    tty_press Enter Enter Enter Enter Enter Enter Enter
    tty_wait_for_prompt_at 5
    tty_expect_row 1 'ERROR  --  ERROR  --  ERROR!'
    tty_expect_row 2 'The following error has occured!  75'
    tty_expect_row 3 'PATH / FILE ACCESS ERROR!'
    tty_expect_row 4 'daytally: configuration file NODE1.CFG (typed into the form): is a directory'
    tty_expect_status 75
    tty_expect_files 'NODE1.CFG '
    form_expect_terminal_restored
}

# With the screen a terminal but no keyboard to read, the form gives up at once.
no_keyboard_session() {
    form_new_shell tmux-256color
    tty_run "clear; $program /C </dev/null"
    tty_wait_for_prompt_at 5
    tty_expect_row 2 'The following error has occured!  68'
    tty_expect_row 3 'DEVICE NOT AVAILABLE!'
    tty_expect_row 4 'daytally: the form needs a keyboard: standard input is no terminal'
    tty_expect_status 68
    tty_expect_files ''
    form_expect_terminal_restored
}

tested=0
for term in tmux-256color screen-256color xterm-256color linux; do
    infocmp "$term" >/dev/null 2>&1 || continue
    tested=$((tested + 1))
    echo "TERM=$term"
    form_session "$term"
    interrupt_session "$term"
done
[ "$tested" -gt 0 ] || skip "no terminal description for any of the terminal types"
failure_session
no_keyboard_session
echo "form sessions passed"
