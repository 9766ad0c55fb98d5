#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "common/file_system.h"
#include "configuration/settings.h"
#include "scan/run.h"

namespace daytally {

// One node of a board run: its configuration file, its settings, and where its part stands in
// the scan file.
struct BoardNode {
    std::string configurationName;  // as named on the command line
    std::string configurationPath;  // as the file was found
    FileIdentity configurationFile{};
    Settings settings{};
    FileIdentity activityLog{};  // as the scan opened it
    // The node's part of the scan file, its start line first; empty where its log holds no
    // line of today.
    off_t partStart = 0;
    off_t partLength = 0;
};

// Makes `node` the one the run is at: the single run's steps then read its settings, and name
// its configuration file in the words of a failure.
void enterNode(Run& run, const BoardNode& node);

// Scans the nodes' logs one after the other, in the order given, by the single run's rules into
// the one ACTSCAN.DAT of the current directory, recording where each node's part stands. A log
// that cannot be read fails as it would in the node's own run; only where no log holds a line
// of today is the run's failure 62. The scan file stays open in run.scanFile, its length in
// run.scanFileLength.
void scanBoardLogs(Run& run, std::vector<BoardNode>& nodes);

}  // namespace daytally
