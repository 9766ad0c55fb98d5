#!/usr/bin/env bash
# The form in a UTF-8 terminal: accented letters typed into the names are shown and written in
# code page 437, the file's own code; a path keeps what is typed in UTF-8, as the file system
# spells the name; a character that code page 437 lacks is refused in a name with the bell.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

tty_begin
tty_run "clear; $(printf %q "$tty_program") /C"
tty_wait_for_cursor 3 24
tty_type node1
tty_press Enter
tty_wait_for_cursor 4 24
tty_type 'café.log'
tty_press Enter
tty_wait_for_cursor 5 24
tty_expect_row 4 'Activity Log Path\file:CAFé.LOG'
tty_type 'Café Olé BBS'
tty_wait_for_row 5 "BBS Name..............:Café Olé BBS$(printf '_%.0s' $(seq 33))"
tty_press Enter
tty_wait_for_cursor 6 24
tty_type 'Zoë €Øster'
tty_press Enter
tty_wait_for_cursor 7 24
tty_expect_row 6 'SysOp'"'"'s Full Name.....:Zoë ster'
tty_press Enter Enter Enter
tty_wait_for_prompt_at 6
cmp -s "$tty_dir/NODE1.CFG" <(printf 'CAF\xc3\xa9.LOG\r\nCaf\x82 Ol\x82 BBS\r\nZo\x89 ster\r\n\r\n\r\n') ||
    tty_fail "NODE1.CFG holds: $(od -c "$tty_dir/NODE1.CFG")"
tty_expect_status 0
echo "PASS: accented letters in the form"
