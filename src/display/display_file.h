#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/line_writer.h"
#include "console/progress.h"
#include "display/display_target.h"
#include "scan/node.h"
#include "scan/scanned_day.h"

namespace daytally {

// Hands `writeLine` the whole bulletin from the scan file's parts: the head with the first
// node's BBS and SysOp names, the nodes' caller lines merged by logon time (mergeCallerLines)
// and the tail with the statistics of the day's counters.
void composeDisplayFile(const std::vector<BoardNode>& nodes, ScannedDay& day, ProgressTally& tally,
                        const LineSink& writeLine);

// The run's own files as they stand now, which the display file must not be: every node's
// configuration file and activity log, and the scan file, as the run opened or made them.
OwnFiles ownFiles(const std::vector<BoardNode>& nodes, const ScannedDay& day);

// The bulletin's path: the one given on the command line (--bulletin), else line 4 of
// `settings`.
const std::string& displayPathOf(const std::optional<std::string>& bulletin,
                                 const Settings& settings);
// Tells the note that the run is at the bulletin of `node`, with where its path was given.
void noteDisplayFile(FailureNote& note, const BoardNode& node,
                     const std::optional<std::string>& bulletin);

// What the writing phase asks of whoever runs it.
struct WritingCalls {
    ProgressTally& tally;              // one step a sign-off line
    FailureNote& note;                 // what the writing is at, for the words of a failure
    std::function<void()> presentNow;  // shows the screen as it stands, before anything waits
};

// Writes the display file at `bulletin`, else the first node's display path, from the scan file
// read back from day.scanFile, up to the length the scan wrote. The new file is complete and in
// place when this returns.
void writeDisplayFile(const std::vector<BoardNode>& nodes, ScannedDay& day,
                      const std::optional<std::string>& bulletin, const WritingCalls& calls);

}  // namespace daytally
