#pragma once

#include <functional>
#include <string_view>

#include "common/clock.h"
#include "common/settings.h"
#include "console/console.h"
#include "display/caller_fields.h"
#include "scan/daily_counters.h"
#include "scan/progress.h"

namespace daytally {

// Takes one line of the display file, without its line end.
using LineSink = std::function<void(std::string_view)>;

// What the writing phase shares while it composes the display file.
struct DisplayRun {
    const Settings& settings;
    DailyCounters& counters;
    Progress& progress;
    Console& console;
    const Clock& clock;
    LineSink writeLine;
    // The last call handled; its logonDate heads the statistics.
    CallerFields fields{};
};

}  // namespace daytally
