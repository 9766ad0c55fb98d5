#pragma once

#include "scan/run.h"
#include "scan/scan_file.h"

namespace daytally {

// Copies today's relevant lines of the activity log into ACTSCAN.DAT in the current directory,
// counting the day's events and stepping the progress display for every line. The scan file
// stays open in run.scanFile for the writing phase, with the length written in
// run.scanFileLength.
void scanActivityLog(Run& run);

}  // namespace daytally
