#pragma once

#include <string>

namespace daytally {

// The five values of a configuration file, in the order of its lines.
struct Settings {
    std::string activityLogPath;
    std::string bbsName;
    std::string sysopName;
    std::string displayFilePath;
    std::string showLocals;
    // Line 1 as the file has it, before upper-casing: the name tried first when the log is
    // opened. Empty where the values did not come from a file.
    std::string activityLogPathAsWritten{};
};

}  // namespace daytally
