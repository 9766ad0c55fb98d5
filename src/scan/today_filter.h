#pragma once

#include <functional>

#include "common/line_reader.h"
#include "common/line_writer.h"
#include "scan/run.h"
#include "scan/scan_file.h"

namespace daytally {

// Hands the first dated line of today's day (run.today) in `log` and every later line that goes
// to the scan file to `copy`, counting the events of every line from that one on and stepping
// `tally` for every line read; 62 when no line of today comes. A later line that shows the start
// line to be today's day of an earlier year (EarlierYearWatch) puts the counts back, calls
// `startOver` to drop what was copied, and the search for the start line goes on from the next
// line. Returns the number of the start line in force.
long long copyToday(Run& run, LineReader& log, ProgressTally& tally, const LineSink& copy,
                    const std::function<void()>& startOver);

// Copies today's relevant lines of the activity log into ACTSCAN.DAT in the current directory,
// counting the day's events and stepping the progress display for every line. The scan file
// stays open in run.scanFile for the writing phase, with the length written in
// run.scanFileLength.
void scanActivityLog(Run& run);

}  // namespace daytally
