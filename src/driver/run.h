#pragma once

#include "common/clock.h"
#include "common/settings.h"
#include "console/console.h"
#include "scan/daily_counters.h"
#include "scan/progress.h"

namespace daytally {

// Everything one normal run shares, owned by the run sequence.
struct Run {
    Settings settings;
    DailyCounters counters;
    Progress progress;
    Console& console;
    const Clock& clock;
};

}  // namespace daytally
