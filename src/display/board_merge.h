#pragma once

#include <vector>

#include "scan/board_scan.h"
#include "scan/run.h"

namespace daytally {

// Writes the board's bulletin at the first node's display path, with its BBS and SysOp names:
// each node's caller lines, as its own run would write them from its part of the scan file,
// merged by their logon time (characters 1-5 of the logon line, as text; nodes in the order
// given where times are equal), and the statistics summed over the nodes. The parts are read
// from run.scanFile as the merge goes, one position in the file per node.
void writeBoardDisplayFile(Run& run, const std::vector<BoardNode>& nodes);

}  // namespace daytally
