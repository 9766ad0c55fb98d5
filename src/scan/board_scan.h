#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "common/asked_day.h"
#include "common/clock.h"
#include "common/run_error.h"
#include "console/progress.h"
#include "scan/node.h"
#include "scan/scanned_day.h"

namespace daytally {

// What the scan asks of whoever runs it.
struct ScanCalls {
    ProgressTally& tally;  // one step a line read; the count runs on from one log to the next
    FailureNote& note;     // what the scan is at, for the words of a failure
    std::function<void()> presentNow;  // shows the screen as it stands, before anything waits
    std::function<void()> takeTurn;    // takes the directory's turn on the scan file
};

// Scans the nodes' logs one after the other, in the order given, into the one ACTSCAN.DAT of
// the current directory, and hands back what it made. The turn on the scan file is taken once
// every log is open: a log that waits for its writer holds up no other run meanwhile. A log
// that cannot be read fails as it would in the node's own run. A single node's log without a
// line of today fails with 62 there; a board's only where no log holds one. The day is today,
// or the one asked for (`asked`, --day).
ScannedDay scanActivityLog(std::vector<BoardNode>& nodes, const std::optional<AskedDay>& asked,
                           const Clock& clock, const ScanCalls& calls);

}  // namespace daytally
