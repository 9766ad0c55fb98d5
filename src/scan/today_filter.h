#pragma once

#include "common/clock.h"
#include "common/settings.h"
#include "console/console.h"
#include "scan/daily_counters.h"
#include "scan/progress.h"

namespace daytally {

inline constexpr const char* scanFileName = "ACTSCAN.DAT";

// Copies today's relevant lines of the activity log into ACTSCAN.DAT in the current directory,
// counting the day's events and showing progress on row 1.
void scanActivityLog(const Settings& settings, DailyCounters& counters, Progress& progress,
                     Console& console, const Clock& clock);

}  // namespace daytally
