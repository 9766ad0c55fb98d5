#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/settings.h"

namespace daytally {

// What `daytally --check CONFIG-FILE` finds, writing nothing: one line for each setting of the
// configuration file, and the exit status the run would most likely end with (0 when
// everything is in place).
struct CheckResult {
    std::string report;
    int status = 0;
    // What a board run makes of the node: the code its configuration file fails with, or its
    // log or the scan file's directory (0 where they are in place); whether its log may hold a
    // line of today; its settings, where they were read, and the files found.
    int configurationStatus = 0;
    int inputStatus = 0;
    bool mayHoldToday = true;
    Settings settings{};
    std::string origin{};
    std::vector<FileIdentity> ownFiles{};
};

// The configuration file named by `argument` (as the command tail after "--check" is typed).
CheckResult checkConfiguration(std::string_view argument, const Clock& clock);

// The lines of the display file at the path of `settings`, which may be none of `ownFiles`,
// and the code the run would end with there.
CheckResult checkDisplayFileOf(const Settings& settings, const std::string& origin,
                               const std::vector<FileIdentity>& ownFiles);

}  // namespace daytally
