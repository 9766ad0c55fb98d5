#!/usr/bin/env bash
# The form on a terminal it cannot draw on (TERM unset, a type terminfo does not know, one that
# cannot place the cursor) ends with the report of code 68 and a line that names TERM and says
# what to try.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

unknown=xterm-kitty
infocmp "$unknown" >/dev/null 2>&1 && unknown=no-such-terminal-here
remedy=": try TERM=xterm-256color daytally /C"

tty_begin
for case in "env -u TERM|TERM is not set, so the form cannot be drawn$remedy" \
    "env TERM=$unknown|the terminal type TERM=$unknown is not known to terminfo$remedy" \
    "env TERM=dumb|the terminal type TERM=dumb cannot place the cursor$remedy"; do
    prefix=${case%%|*}
    words=${case#*|}
    tty_run_and_wait "clear; $prefix $tty_program /C 2>told"
    [ "$(cat "$tty_dir/status")" = 68 ] || tty_fail "$prefix: exit status $(cat "$tty_dir/status")"
    expected=$(printf '%s\n' "ERROR  --  ERROR  --  ERROR!" "The following error has occured!  68" \
        "DEVICE NOT AVAILABLE!" "daytally: $words")
    [ "$(cat "$tty_dir/told")" = "$expected" ] || tty_fail "$prefix: told $(cat -A "$tty_dir/told")"
done
tty_expect_files 'told '
tty_expect_sane_terminal
