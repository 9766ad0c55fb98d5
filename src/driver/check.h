#pragma once

#include <string>
#include <string_view>

#include "common/clock.h"

namespace daytally {

// What `daytally --check CONFIG-FILE` finds, writing nothing: one line for each setting of the
// configuration file, and the exit status the run would most likely end with (0 when
// everything is in place).
struct CheckResult {
    std::string report;
    int status = 0;
};

// The configuration file named by `argument` (as the command tail after "--check" is typed).
CheckResult checkConfiguration(std::string_view argument, const Clock& clock);

}  // namespace daytally
