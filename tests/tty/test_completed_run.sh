#!/usr/bin/env bash
# After a successful run the completion box stays on the screen with its colours, the progress
# texts stay beside it, and the shell's prompt comes below it at the cursor's row.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

examples=$(cd "$(dirname "$0")/../../examples" && pwd)
sed -e "s|{TODAY}|$(date +%m/%d/%y)|g" -e "s|{YESTERDAY}|$(date -d yesterday +%m/%d/%y)|g" \
    "$examples/NODE1.LOG" >"$tty_dir/NODE1.LOG"
cp "$examples/NODE1.CFG" "$tty_dir/NODE1.CFG"

tty_begin
tty_run "$tty_program node1.cfg"
tty_wait_for_prompt_at 5
[[ "$(tty_row 1)" == "         Completed!                    Reading Line: "* ]] ||
    tty_fail "row 1 is not the box and the reading count"
[[ "$(tty_row 2)" == "     Daytally Log v1.0                 Writing Line: "* ]] ||
    tty_fail "row 2 is not the box and the writing count"
tty_expect_row 4 "  -== Omber Software ==-"

# Yellow on blue, white on red, light cyan on blue, white on blue; the counts in the colours
# of their phases.
colours=$(tty_screen_with_colours)
expect_colours() {
    local row=$1 pattern=$2 line
    line=$(sed -n "${row}p" <<<"$colours")
    [[ "$line" == $pattern ]] || tty_fail "row $row has other colours: $(cat -v <<<"$line")"
}
expect_colours 1 $'\e[93m\e[44m         Completed!       *\e[93m\e[42mReading Line:*'
expect_colours 2 $'\e[97m\e[41m     Daytally Log v1.0    *\e[93m\e[41mWriting Line:*'
expect_colours 3 $'\e[96m\e[44m          *'
expect_colours 4 $'\e[97m\e[44m  -== Omber Software ==-  *'

tty_run_and_wait 'echo $? >exit'
[ "$(cat "$tty_dir/exit")" = 0 ] || tty_fail "exit status $(cat "$tty_dir/exit"), expected 0"
[ -s "$tty_dir/CALLERS.BBS" ] || tty_fail "no display file"
tty_expect_sane_terminal
