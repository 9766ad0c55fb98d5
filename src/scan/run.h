#pragma once

#include <string>

#include "common/clock.h"
#include "common/file_descriptor.h"
#include "common/file_system.h"
#include "common/settings.h"
#include "console/console.h"
#include "console/progress.h"
#include "scan/daily_counters.h"

namespace daytally {

// Everything one normal run shares, owned by the run sequence and handed down whole.
struct Run {
    Settings settings;
    DailyCounters counters;
    Progress progress;
    Console& console;
    const Clock& clock;
    // Today's date as MM-DD-YYYY, read once when the scan begins: a run that goes past
    // midnight keeps to the day it began.
    std::string today{};
    // The scan file as the scan wrote it, kept open for the writing phase, which reads it
    // back from here rather than by its name.
    FileDescriptor scanFile{};
    // The configuration file and the activity log as opened, which nothing the run writes may be.
    std::string configurationPath{};
    FileIdentity configurationFile{};
    FileIdentity activityLog{};
};

}  // namespace daytally
