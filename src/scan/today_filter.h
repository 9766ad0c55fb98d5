#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/settings.h"
#include "console/progress.h"
#include "scan/scanned_day.h"

namespace daytally {

// What the search for the start line makes of a log that holds no line of today: error 62, as
// for a single run, or nothing, as for one node of a board.
enum class NoLineOfToday { Fails, AddsNothing };

// Hands the first dated line of today's day (day.today) in `log` and every later line that goes
// to the scan file to `copy`, counting the events of every line from that one on into
// day.counters and stepping `tally` for every line read; 62 when no line of today comes. A later
// line that shows the start line to be today's day of an earlier year (EarlierYearWatch) puts
// the counts back, calls `startOver` to drop what was copied, and the search for the start line
// goes on from the next line. Returns the number of the start line in force; 0 where `none` lets
// a log without a line of today add nothing.
long long copyToday(ScannedDay& day, LineReader& log, ProgressTally& tally, const LineSink& copy,
                    const std::function<void()>& startOver,
                    NoLineOfToday none = NoLineOfToday::Fails);

// The log's path as the configuration file has it, tried before the upper-cased one.
std::string_view writtenLogPath(const Settings& settings);
// The path the log of `settings` is opened by: as written, else upper-cased, else matched.
std::string activityLogPathOf(const Settings& settings);

}  // namespace daytally
