#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "common/clock.h"
#include "common/settings.h"
#include "console/console.h"
#include "display/caller_fields.h"
#include "display/display_run.h"
#include "scan/daily_counters.h"
#include "scan/progress.h"

namespace daytally {

// Hands out the scan file's lines one at a time, nothing after the last; a line stays valid
// until the next call.
using NextLine = std::function<std::optional<std::string_view>()>;

// The sign-off kind of a scan line, by its phrase at column 7.
std::optional<SignOffKind> signOffKindOf(std::string_view line);

// Writes the whole bulletin to run.writeLine: the head, a caller line for each listed call
// (each sign-off line taken with the line just before it) and the tail with the statistics.
void composeDisplayFile(DisplayRun& run, const NextLine& nextLine);

class BodyThread;

// Reads ACTSCAN.DAT back and writes the display file at settings.displayFilePath; the new
// file is complete and in place when this returns. Where `body` made the caller lines ahead,
// they are taken from it instead.
void writeDisplayFile(const Settings& settings, DailyCounters& counters, Progress& progress,
                      Console& console, const Clock& clock, BodyThread* body = nullptr);

}  // namespace daytally
