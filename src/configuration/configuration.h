#pragma once

#include <string_view>

#include "common/file_system.h"
#include "configuration/settings.h"

namespace daytally {

// Reads the five lines of the configuration file at `path` and normalises them; returns the
// identity of the file read.
FileIdentity readConfiguration(std::string_view path, Settings& settings);
// A line without the UTF-8 byte order mark at its start, where it has one.
std::string_view withoutByteOrderMark(std::string_view line);
// A byte order mark off each line, the names from UTF-8 to code page 437 where they are
// written so, the two paths and line 5 without trailing blanks and the log path upper-cased
// (kept as written beside it), the BBS name centred to 45 characters.
void normaliseSettings(Settings& settings);

}  // namespace daytally
