#pragma once

#include <string_view>

#include "common/settings.h"

namespace daytally {

// Reads the five lines of the configuration file at `path` and normalises them.
void readConfiguration(std::string_view path, Settings& settings);
// The two paths without trailing blanks and the log path upper-cased, the BBS name centred to
// 45 characters.
void normaliseSettings(Settings& settings);

}  // namespace daytally
