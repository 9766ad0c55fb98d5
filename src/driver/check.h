#pragma once

#include <string>
#include <vector>

#include "common/clock.h"
#include "common/run_error.h"
#include "driver/options.h"

namespace daytally {

// What `daytally --check CONFIG-FILE` finds, writing nothing: one line for each setting of the
// configuration file, and the exit status the run would most likely end with (0 when
// everything is in place).
struct CheckResult {
    std::string report;
    int status = 0;
};

// The configuration files named (as a run takes them: runConfigurations): a single run's
// lines, or each node's as its own check prints them, then the board bulletin's. `options` give
// the day and the bulletin's path, as the run takes them.
CheckResult check(const std::vector<std::string>& configurations, const Clock& clock,
                  const CommandOptions& options = {});

// What options the run would refuse (options.fault) end the check with: error 64.
CheckResult optionsFault(const CommandOptions& options);

// A run refused before any configuration file is read, as the check tells it.
CheckResult checkRefusal(const RunError& failure);

// The processor level a run would use, as the check's first line, or why the setting fails.
CheckResult checkProcessorLevel(const char* setting);

}  // namespace daytally
