#pragma once

#include <array>
#include <string>
#include <string_view>

#include "scan/daily_counters.h"

namespace daytally {

// The statistics block shows the counters' own rows (counterRows, made with the enum from one
// table, so each counter stands there once), three to a line, each label before its value.
inline constexpr std::size_t statisticsColumnsPerLine = 3;
inline constexpr std::size_t statisticsLineCount =
    (counterCount + statisticsColumnsPerLine - 1) / statisticsColumnsPerLine;

// At least three characters: blanks appended to a shorter text; a longer one stays whole, so a
// count of 100 or more is never cut.
void padValue(std::string& text);

// The value texts of the counters, in the order of counterRows: the number text padded to three
// characters.
std::array<std::string, counterCount> formatStatistics(const DailyCounters& counters);

}  // namespace daytally
