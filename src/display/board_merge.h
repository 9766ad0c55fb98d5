#pragma once

#include <string>
#include <vector>

#include "common/line_writer.h"
#include "console/progress.h"
#include "scan/node.h"
#include "scan/scanned_day.h"

namespace daytally {

// Hands `writeLine` each node's caller lines, as its own run would write them from its part of
// the scan file, merged by their logon time (characters 1-5 of the logon line, in the order of
// their bytes; nodes in the order given where times are equal), counting the calls into
// day.counters and stepping `tally` for every sign-off line. The parts are read from
// day.scanFile as the merge goes, one position in the file per node. Returns the date that
// heads the statistics: the logon date of the last caller line written; with none, or for a
// day asked for, the start line's date field of the first node whose part has one.
std::string mergeCallerLines(const std::vector<BoardNode>& nodes, ScannedDay& day,
                             ProgressTally& tally, const LineSink& writeLine);

}  // namespace daytally
