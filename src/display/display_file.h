#pragma once

#include "common/clock.h"
#include "common/settings.h"
#include "console/console.h"
#include "scan/daily_counters.h"
#include "scan/progress.h"

namespace daytally {

// Reads ACTSCAN.DAT back and writes the display file at settings.displayFilePath; the new
// file is complete and in place when this returns.
void writeDisplayFile(const Settings& settings, DailyCounters& counters, Progress& progress,
                      Console& console, const Clock& clock);

}  // namespace daytally
