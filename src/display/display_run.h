#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/settings.h"
#include "scan/daily_counters.h"

namespace daytally {

// Takes one line of the display file, without its line end.
using LineSink = std::function<void(std::string_view)>;

// Advances the progress display by one step.
using ProgressStep = std::function<void()>;

// What the writing phase shares while it composes the display file.
struct DisplayRun {
    const Settings& settings;
    DailyCounters& counters;
    ProgressStep stepProgress;
    const Clock& clock;
    LineSink writeLine;
    // The date field of the last well-formed call's logon line; it heads the statistics.
    std::string logonDate{};
};

}  // namespace daytally
