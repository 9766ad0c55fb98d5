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
};

}  // namespace daytally
