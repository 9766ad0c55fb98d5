#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/asked_day.h"
#include "common/clock.h"
#include "common/line_reader.h"
#include "common/line_writer.h"
#include "configuration/settings.h"
#include "console/progress.h"
#include "scan/scanned_day.h"

namespace daytally {

// What the search for the start line makes of a log that holds no line of today: error 62, as
// for a single run, or nothing, as for one node of a board.
enum class NoLineOfToday { Fails, AddsNothing };

// The day a run scans for, read once as the scan begins: the asked day's date (`asked`,
// --day), its whole day, else today's.
ScannedDay dayToScan(const std::optional<AskedDay>& asked, const Clock& clock);
// The day the run lists, as its words tell it: "today (12/21)", or "12/20/92" for a day asked
// for.
std::string dayWords(const ScannedDay& day);

// Hands the start line in `log` and every later line of its part that goes to the scan file to
// `copy`, counting the events of every line of the part into day.counters and stepping `tally`
// for every line read; 62 when no start line comes. Without day.wholeDay, the part is today's:
// from the first dated line of today's month and day to the end of the log, started over (the
// counts put back, `startOver` called to drop what was copied) where a later line shows that
// line to have been an earlier year's (LaterDateWatch). With it, it is that whole day's, year
// included, up to the first line of a later day. Returns the number of the start line in force;
// 0 where `none` lets a log without a start line add nothing.
long long copyToday(ScannedDay& day, LineReader& log, ProgressTally& tally, const LineSink& copy,
                    const std::function<void()>& startOver,
                    NoLineOfToday none = NoLineOfToday::Fails);

// The log's path as the configuration file has it, tried before the upper-cased one.
std::string_view writtenLogPath(const Settings& settings);
// The path the log of `settings` is opened by: as written, else upper-cased, else matched.
std::string activityLogPathOf(const Settings& settings);

}  // namespace daytally
