#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/run_error.h"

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

// What a board run over `configurations` (as named) would find: each node's lines as its own
// check prints them, then the board bulletin's, and the status the board run would end with.
CheckResult checkBoard(const std::vector<std::string>& configurations, const Clock& clock);

// A run refused before any configuration file is read, as the check tells it.
CheckResult checkRefusal(const RunError& failure);

}  // namespace daytally
