#!/usr/bin/env bash
# bulletin-view on a real terminal (tmux, 80x25): it waits for a key at each @PAUSE@, erases its
# prompt, and Ctrl+C at a pause ends it with the terminal restored.
# Usage: test_view_terminal.sh BULLETIN_VIEW FIXTURE
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
view=$(script_program "$@")
fixture=$2
need_commands tmux
# Each showing gets a tmux server of its own: a server just killed may still hold its socket.
socket=""
screen() { tmux -L "$socket" capture-pane -p; }
script_fail_shows="screen"
# The screen read whole first: grep -q may stop reading before tmux has written all.
shows() { grep -qF -- "$1" <<<"$(screen)"; }
# Waits up to 20 s for a text on the screen.
await() {
    wait_until 20 shows "$1" || fail "never saw: $1"
}
# The viewer waits for a key: it sleeps in a read of the terminal set to return at one byte,
# not in the short read that takes the rest of a key's escape sequence.
waits_for_key() {
    local pid
    pid=$(pgrep -P "$(tmux -L "$socket" display-message -p '#{pane_pid}')" -x bulletin-view) &&
        blocked_in_read "$pid" &&
        grep -q 'min = 1; time = 0' <<<"$(stty -F "$(tmux -L "$socket" display-message -p '#{pane_tty}')" -a)"
}
# The pane stays a minute after the viewer ends (the sleep holds it, it waits for nothing), so
# that its last screen and the shell's lines can be read.
start() {
    socket=daytally-view-$$-$RANDOM
    script_at_exit "tmux -L '$socket' kill-server 2>/dev/null"
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
        "env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 '$view' '$fixture'; \
         echo EXIT=\$?; stty -a | tr ' ' '\n' | grep -x -- '-*echo' | sed 's/^/MODE=/'; sleep 60" \; \
        set-option -g status off
}

start
await "(press any key)"
shows "Lower-case digits" || fail "the first page is not shown"
! shows "Code page 437" || fail "it went on past the first pause"
! shows "Before the clear" || fail "@CLS@ did not clear the screen"
tmux -L "$socket" send-keys Right
await "ABCDE"
await "(press any key)"
# The rest of the arrow key's escape sequence must not count as the next key: the viewer
# waits at the second pause.
wait_until 20 waits_for_key || fail "the viewer does not wait for a key at the second pause"
! shows "EXIT=" || fail "one arrow key went past two pauses"
tmux -L "$socket" send-keys x
await "EXIT=0"
! shows "(press any key)" || fail "the prompt stayed on the screen"

start
await "(press any key)"
tmux -L "$socket" send-keys C-c
await "EXIT=130"
await "MODE=echo"
! shows "ABCDE" || fail "Ctrl+C did not stop the showing"
echo "PASS: bulletin-view on a terminal"
