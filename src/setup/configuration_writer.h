#pragma once

#include <string_view>

#include "common/settings.h"

namespace daytally {

// Creates or replaces the configuration file `fileName` ("\" separates directories) with the
// five values, one CR LF line each, exactly as given. The old file stays whole on failure.
void writeConfigurationFile(std::string_view fileName, const Settings& settings);

}  // namespace daytally
