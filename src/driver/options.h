#pragma once

#include <optional>
#include <string>

#include "common/asked_day.h"

namespace daytally {

// What the words before the configuration file names ask. Only --check, --day DAY (or
// --day=DAY) and --bulletin PATH (or --bulletin=PATH) are options, and only before the names:
// any other word, "--" at its start or not, begins the names (a DOS-style unquoted name such as
// "my node.cfg" comes as several words).
struct CommandOptions {
    bool check = false;
    std::optional<AskedDay> day{};
    std::optional<std::string> bulletin{};
    // The option words before the names: argv[skipped + 1] is the first name.
    int skipped = 0;
    // What is wrong with the options, as a failure line tells it (error 64); empty when nothing.
    std::string fault{};
};

CommandOptions readOptions(int argc, const char* const* argv);

}  // namespace daytally
