#!/usr/bin/env bash
# The systemd units of examples/systemd pass systemd-analyze verify for a node, with the programs
# and manual pages installed, and the command they run writes the sample node's bulletin.
# Usage: test_systemd.sh SOURCE_DIR BUILD_DIR
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
source_dir=$1
build=$2
need_commands systemd-analyze
tmp=$(script_temporary_directory)
script_remove_at_exit "$tmp"

units=$source_dir/examples/systemd
service=$units/daytally@.service
timer=$units/daytally@.timer
# What the README promises: the packaged program, the node's file named by the instance.
grep -qx 'ExecStart=/usr/bin/daytally %i.CFG' "$service" || fail "ExecStart is not /usr/bin/daytally %i.CFG"
grep -qx 'WorkingDirectory=/srv/bbs' "$service" || fail "WorkingDirectory is not /srv/bbs"
grep -qx 'Type=oneshot' "$service" || fail "the service is not a oneshot"
# As the BBS's user and group, never as root.
grep -qx 'User=bbs' "$service" && grep -qx 'Group=bbs' "$service" || fail "the service has no User=bbs and Group=bbs"
grep -qx 'WantedBy=timers.target' "$timer" || fail "the timer is not wanted by timers.target"
# The board's unit beside them: the same directory, user and group, a board run of two nodes,
# a minute after the nodes' own.
board_service=$units/daytally-board.service
board_timer=$units/daytally-board.timer
grep -qx 'ExecStart=/usr/bin/daytally --bulletin BOARD.BBS NODE1.CFG NODE2.CFG' "$board_service" ||
    fail "the board's ExecStart is not /usr/bin/daytally --bulletin BOARD.BBS NODE1.CFG NODE2.CFG"
for line in WorkingDirectory=/srv/bbs Type=oneshot User=bbs Group=bbs; do
    grep -qx "$line" "$board_service" || fail "the board's service lacks $line"
done
grep -qx 'OnCalendar=\*-\*-\* 23:56:00' "$board_timer" || fail "the board's timer is not at 23:56"
grep -qx 'WantedBy=timers.target' "$board_timer" || fail "the board's timer is not wanted by timers.target"

# Verified against an installed tree, so that ExecStart and the manual pages exist.
cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || fail "cmake --install: $(cat "$tmp/install.log")"
mkdir "$tmp/units"
sed "s|/usr/bin/daytally|$tmp/prefix/bin/daytally|" "$service" >"$tmp/units/daytally@.service"
sed "s|/usr/bin/daytally|$tmp/prefix/bin/daytally|" "$board_service" >"$tmp/units/daytally-board.service"
cp "$timer" "$board_timer" "$tmp/units/"
for unit in daytally@NODE1.timer daytally@NODE2.timer daytally-board.timer; do
    report=$(MANPATH=$tmp/prefix/share/man systemd-analyze verify "$tmp/units/$unit" 2>&1) ||
        fail "systemd-analyze verify $unit: $report"
    [ -z "$report" ] || fail "systemd-analyze verify $unit warns: $report"
done

# The service's command for NODE1, run in a copy of the sample node, writes its bulletin.
command=$(sed -n 's/^ExecStart=//p' "$tmp/units/daytally@.service")
mkdir "$tmp/bbs"
sed -e "s|{TODAY}|$(date +%m/%d/%y)|g" -e "s|{YESTERDAY}|$(date -d yesterday +%m/%d/%y)|g" \
    "$source_dir/examples/NODE1.LOG" >"$tmp/bbs/NODE1.LOG"
cp "$source_dir/examples/NODE1.CFG" "$tmp/bbs/"
status=0
(cd "$tmp/bbs" && ${command//%i/NODE1} </dev/null >"$tmp/out" 2>"$tmp/err") || status=$?
[ "$status" -eq 0 ] || fail "${command//%i/NODE1} ended with $status: $(cat "$tmp/err")"
[ -s "$tmp/bbs/CALLERS.BBS" ] || fail "no bulletin written"

# The board's command, for the sample node and a second node of its own, writes the board's
# bulletin with the calls of both, and leaves node 1's own as it was.
sed "s|NODE1.LOG|NODE2.LOG|; s|CALLERS.BBS|CALLERS2.BBS|" "$tmp/bbs/NODE1.CFG" >"$tmp/bbs/NODE2.CFG"
sed "s|JOHN Q PUBLIC|JANE Q PUBLIC|" "$tmp/bbs/NODE1.LOG" >"$tmp/bbs/NODE2.LOG"
node1_before=$(cksum <"$tmp/bbs/CALLERS.BBS")
command=$(sed -n 's/^ExecStart=//p' "$tmp/units/daytally-board.service")
status=0
(cd "$tmp/bbs" && $command </dev/null >"$tmp/out" 2>"$tmp/err") || status=$?
[ "$status" -eq 0 ] || fail "$command ended with $status: $(cat "$tmp/err")"
grep -q "Number of Calls.:@0B@ 28" "$tmp/bbs/BOARD.BBS" || fail "the board's bulletin does not list both nodes' calls"
grep -q "JANE Q PUBLIC" "$tmp/bbs/BOARD.BBS" || fail "the board's bulletin lacks node 2"
[ "$(cksum <"$tmp/bbs/CALLERS.BBS")" = "$node1_before" ] || fail "the board's run changed node 1's bulletin"
echo "PASS: systemd units"
