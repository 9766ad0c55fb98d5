#pragma once

#include <string>
#include <vector>

#include "common/clock.h"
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

// The check of the words after the options (argv[1] the first configuration file name), as a
// run takes them: options the run refuses (options.fault) end it with error 64, and names the
// run refuses before it reads a configuration file with the run's own failure.
CheckResult check(int argc, const char* const* argv, const Clock& clock,
                  const CommandOptions& options);

// The processor level a run would use, as the check's first line, or why the setting fails.
CheckResult checkProcessorLevel(const char* setting);

}  // namespace daytally
