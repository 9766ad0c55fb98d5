#pragma once

#include <array>
#include <string>
#include <string_view>

#include "scan/daily_counters.h"

namespace daytally {

// One column of the statistics block: its label, with colour codes, and the count after it.
struct StatisticsColumn {
    std::string_view label;
    Counter counter;
};

inline constexpr std::size_t statisticsLineCount = 8;
inline constexpr std::size_t statisticsColumnsPerLine = 3;

// The 24 columns, line by line and three to a line.
extern const std::array<StatisticsColumn, statisticsLineCount * statisticsColumnsPerLine>
    statisticsColumns;

// At least three characters: blanks appended to a shorter text; a longer one stays whole, so a
// count of 100 or more is never cut.
void padValue(std::string& text);

// The value texts of the 24 counters, in the order of statisticsColumns: the number text
// padded to three characters.
std::array<std::string, statisticsColumns.size()> formatStatistics(const DailyCounters& counters);

}  // namespace daytally
