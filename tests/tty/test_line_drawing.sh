#!/usr/bin/env bash
# In a locale that cannot show the spinner's line characters (ISO-8859-1), the terminal's own
# line-drawing set draws them, never "?".
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

locales=$(mktemp -d)
trap 'rm -rf "$locales"; tty_end' EXIT
if ! localedef -i en_US -f ISO-8859-1 "$locales/en_US.ISO-8859-1" >/dev/null 2>&1; then
    echo "SKIP: localedef cannot make an ISO-8859-1 locale"
    exit 77
fi
[ "$(LOCPATH=$locales LC_ALL=en_US.ISO-8859-1 locale charmap 2>/dev/null)" = ISO-8859-1 ] || {
    echo "SKIP: the ISO-8859-1 locale made cannot be used"
    exit 77
}

today=$(date +%m/%d/%y)
printf '%s\r\n' NODE1.FIFO "The Test Board" "Sam SysOp" TODAY.BBS Y >"$tty_dir/NODE1.CFG"
mkfifo "$tty_dir/NODE1.FIFO"
exec 3<>"$tty_dir/NODE1.FIFO"

# The spinner and the count, from the row that reads "Scanning [x] Activity Log ... Reading
# Line: n". tmux marks a cell of the line-drawing set with SO and SI around its letter.
spinner() {
    tty_screen_with_colours | sed -n 1p | sed -e 's/\x1b\[[0-9;]*m//g' |
        sed -n 's/^Scanning \[\(.*\)\] Activity Log.*Reading Line: *\([0-9]*\)$/\1 \2/p'
}

tty_begin
tty_run "clear; LOCPATH=$locales LC_ALL=en_US.ISO-8859-1 $tty_program node1.cfg"
printf -- '---------- %s\r\n' "$today" >&3
tty_wait_for 'Reading Line:'
# True once the row counts n lines; the spinner and the count are left in shown.
counted() {  # n
    shown=$(spinner)
    [ "${shown##* }" = "$1" ]
}
# A line at a time, until the spinner has shown both of its lines (it turns one step a line).
seen=""
count=$(tty_row 1 | sed 's/.*Reading Line: *//')
for _ in $(seq 8); do
    printf '14:02 EVENT mail\r\n' >&3
    count=$((count + 1))
    wait_until "$tty_patience" counted "$count" || tty_fail "line $count never counted"
    case ${shown% *} in
        $'\016q\017' | $'\016x\017') seen="$seen${shown% *}" ;;
        / | \\) ;;
        *) tty_fail "the spinner shows '$(cat -v <<<"${shown% *}")'" ;;
    esac
done
[[ "$seen" == *q* && "$seen" == *x* ]] || tty_fail "the spinner's lines shown: '$(cat -v <<<"$seen")'"
tty_press C-c
tty_wait_for '$'
tty_expect_status 130
exec 3>&-
