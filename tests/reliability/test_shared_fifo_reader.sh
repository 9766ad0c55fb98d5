#!/usr/bin/env bash
# The SysOp's bulletin is a FIFO that the BBS user reads, and the reader goes away after the
# first bytes: the run is not ended by SIGPIPE but fails with 68, its report and a line that
# says the pipe is broken, like any other write failure.
# shellcheck source-path=SCRIPTDIR source=shared_directory.sh
source "$(dirname "$0")/shared_directory.sh"

node=$(shared_dir node 2775)
# Far more than a pipe holds, so that the run is still writing when the reader has gone.
write_busy_log "$node/NODE1.LOG" 3000
write_config "$node/NODE1.CFG" NODE1.LOG NODE1.BBS
give "$sysop_uid" 0640 "$node/NODE1.LOG" "$node/NODE1.CFG"
as_sysop mkfifo -m 0644 "$node/NODE1.BBS"

(exec setpriv --reuid="$bbs_uid" --regid="$bbs_group" --clear-groups -- \
    head -c 100 "$node/NODE1.BBS" >"$world/read") &
reader=$!
wait_until 10 waits_for_fifo_partner "$reader" || fail "the reader never opened the FIFO"
only_the_run_tells=1 sysop_run "$node" NODE1.CFG
wait "$reader" || true
[ "$status" = 68 ] || fail "exit status $status, wanted 68"
[ "$err" = "$(report 68 'DEVICE NOT AVAILABLE!')" ] || fail "report: $err"
[[ "$told" == *"NODE1.BBS"*": broken pipe" ]] || fail "the failure line: $told"
[ "$(wc -c <"$world/read")" = 100 ] || fail "the reader read $(wc -c <"$world/read") bytes"

finish "a FIFO bulletin whose reader goes away is a write failure, not SIGPIPE"
