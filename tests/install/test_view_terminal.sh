#!/usr/bin/env bash
# bulletin-view on a real terminal (tmux, 80x25): it waits for a key at each @PAUSE@, erases its
# prompt, and Ctrl+C at a pause ends it with the terminal restored.
# Usage: test_view_terminal.sh BULLETIN_VIEW FIXTURE
set -euo pipefail
view=$1
fixture=$2
command -v tmux >/dev/null || {
    echo "SKIP: tmux is not installed"
    exit 77
}
# Each showing gets a tmux server of its own: a server just killed may still hold its socket.
sockets=()
socket=""
trap 'for s in "${sockets[@]}"; do tmux -L "$s" kill-server 2>/dev/null || true; done' EXIT
fail() {
    echo "FAIL: $*" >&2
    tmux -L "$socket" capture-pane -p >&2 || true
    exit 1
}
screen() { tmux -L "$socket" capture-pane -p; }
# Waits up to 10 s for a text on the screen.
await() {
    for _ in $(seq 100); do
        if screen | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    fail "never saw: $1"
}
start() {
    socket=daytally-view-$$-${#sockets[@]}-$RANDOM
    sockets+=("$socket")
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
        "env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 '$view' '$fixture'; \
         echo EXIT=\$?; stty -a | tr ' ' '\n' | grep -x -- '-*echo' | sed 's/^/MODE=/'; sleep 60" \; \
        set-option -g status off
}

start
await "(press any key)"
screen | grep -qF "Lower-case digits" || fail "the first page is not shown"
! screen | grep -qF "Code page 437" || fail "it went on past the first pause"
! screen | grep -qF "Before the clear" || fail "@CLS@ did not clear the screen"
tmux -L "$socket" send-keys Right
await "ABCDE"
await "(press any key)"
# The rest of the arrow key's escape sequence must not count as the next key.
sleep 0.5
! screen | grep -qF "EXIT=" || fail "one arrow key went past two pauses"
tmux -L "$socket" send-keys x
await "EXIT=0"
! screen | grep -qF "(press any key)" || fail "the prompt stayed on the screen"

start
await "(press any key)"
tmux -L "$socket" send-keys C-c
await "EXIT=130"
await "MODE=echo"
! screen | grep -qF "ABCDE" || fail "Ctrl+C did not stop the showing"
echo "PASS: bulletin-view on a terminal"
