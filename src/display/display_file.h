#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "display/caller_line.h"
#include "scan/run.h"

namespace daytally {

// Hands out the scan file's lines one at a time, nothing after the last; a line stays valid
// until the next call.
using NextLine = std::function<std::optional<std::string_view>()>;

// Writes the whole bulletin to `writeLine`: the head, a caller line for each listed call (each
// sign-off line taken with the line just before it) and the tail with the statistics.
void composeDisplayFile(Run& run, const NextLine& nextLine, const LineSink& writeLine);

// Reads the scan file back from run.scanFile and writes the display file at the configured
// path; the new file is complete and in place when this returns.
void writeDisplayFile(Run& run);

}  // namespace daytally
