#!/usr/bin/env bash
# Keys the editor does not know (unknown escape sequences, function keys, a control character
# beyond ASCII, a byte that is no UTF-8) are refused with the bell and are never taken for Esc;
# a lone Esc is answered at once.
# A terminal's own OSC or DCS string is dropped whole.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# Sends one write of exactly these bytes.
send_bytes() {
    # shellcheck disable=SC2046
    tty_send_hex $(printf '%s' "$1" | od -An -tx1)
}

tty_begin
tty_run "clear; $tty_program /C"
tty_wait_for 'Path\Name .CFG file...:_____'
tty_type ab
tty_wait_for 'Path\Name .CFG file...:ab___'

for bytes in $'\e[1;5x' $'\eOP' $'\e[24~' $'\e[?1;2c' $'\ex' $'\xc2\x85' $'\xe9'; do
    tty_expect_bell "$(cat -v <<<"$bytes")" send_bytes "$bytes"
    tty_expect_row 3 'Path\Name .CFG file...:ab______________________________________________________'
    [ "$(tty_cursor)" = "3 26" ] || tty_fail "$(cat -v <<<"$bytes") moved the cursor"
done

# A string the terminal sends of its own (a colour report, an answer to a query) is no key:
# nothing of it is typed, and the key after it is.
send_bytes $'\e]11;rgb:0000/0000/0000\a'
send_bytes $'\eP1$r0m\e\\'
tty_type c
tty_wait_for 'Path\Name .CFG file...:abc'
tty_expect_row 3 'Path\Name .CFG file...:abc_____________________________________________________'
[ "$(tty_cursor)" = "3 27" ] || tty_fail "a terminal's string moved the cursor: $(tty_cursor)"

send_bytes $'\e'
tty_wait_for_row 3 'Path\Name .CFG file...:'
[ "$(tty_cursor)" = "4 24" ] || tty_fail "Esc did not end the first field"
tty_press C-c
tty_wait_for_prompt_at 6
