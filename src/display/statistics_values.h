#pragma once

#include <array>
#include <string>
#include <string_view>

#include "scan/daily_counters.h"

namespace daytally {

// One column of the statistics block: its label, with colour codes, and the counter after it.
using StatisticsColumn = CounterRow;

// The columns, line by line and three to a line: the counters' own rows, so every counter is
// shown, once, with the label of its row.
inline constexpr const std::array<StatisticsColumn, counterCount>& statisticsColumns = counterRows;

inline constexpr std::size_t statisticsColumnsPerLine = 3;
inline constexpr std::size_t statisticsLineCount =
    (statisticsColumns.size() + statisticsColumnsPerLine - 1) / statisticsColumnsPerLine;

constexpr bool everyCounterShownOnce() {
    std::array<std::size_t, counterCount> shown{};
    for (const StatisticsColumn& column : statisticsColumns)
        ++shown[static_cast<std::size_t>(column.counter)];
    for (const std::size_t times : shown) {
        if (times != 1) return false;
    }
    return statisticsLineCount * statisticsColumnsPerLine >= statisticsColumns.size();
}
static_assert(everyCounterShownOnce(), "each counter is shown once in the statistics block");

// At least three characters: blanks appended to a shorter text; a longer one stays whole, so a
// count of 100 or more is never cut.
void padValue(std::string& text);

// The value texts of the counters, in the order of statisticsColumns: the number text padded
// to three characters.
std::array<std::string, statisticsColumns.size()> formatStatistics(const DailyCounters& counters);

}  // namespace daytally
