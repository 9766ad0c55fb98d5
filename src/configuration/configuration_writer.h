#pragma once

#include <string_view>

#include "configuration/settings.h"

namespace daytally {

// Creates or replaces the configuration file `fileName` ("\" separates directories) with the
// five values, one CR LF line each, exactly as given. The old file stays whole on failure; a
// read-only one (for root too) is refused with 75. A
// link at the name (or on the way to it) is followed only when it is this user's or root's.
void writeConfigurationFile(std::string_view fileName, const Settings& settings);

}  // namespace daytally
