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

# Verified against an installed tree, so that ExecStart and the manual pages exist.
cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || fail "cmake --install: $(cat "$tmp/install.log")"
mkdir "$tmp/units"
sed "s|/usr/bin/daytally|$tmp/prefix/bin/daytally|" "$service" >"$tmp/units/daytally@.service"
cp "$timer" "$tmp/units/"
for node in NODE1 NODE2; do
    report=$(MANPATH=$tmp/prefix/share/man systemd-analyze verify "$tmp/units/daytally@$node.timer" 2>&1) ||
        fail "systemd-analyze verify daytally@$node.timer: $report"
    [ -z "$report" ] || fail "systemd-analyze verify daytally@$node.timer warns: $report"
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
echo "PASS: systemd units"
