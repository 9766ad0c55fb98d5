#pragma once

#include <string_view>

#include "common/file_system.h"
#include "configuration/settings.h"

namespace daytally {

// Reads the five lines of the configuration file at `path` and normalises them; returns the
// identity of the file read.
FileIdentity readConfiguration(std::string_view path, Settings& settings);
// The file's byte order mark off line 1, the names from UTF-8 to code page 437 where they are
// written so, the two paths without trailing blanks and the log path upper-cased (kept as
// written beside it), the BBS name centred to 45 characters.
void normaliseSettings(Settings& settings);

}  // namespace daytally
