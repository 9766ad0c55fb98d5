#pragma once

#include <array>
#include <string>
#include <string_view>

#include "configuration/settings.h"
#include "display/statistics_values.h"
#include "scan/daily_counters.h"

namespace daytally {

inline constexpr std::size_t headLineCount = 8;
// A bar and a heading, the statistics lines, two maker lines, a bar and a pause.
inline constexpr std::size_t tailLineCount = statisticsLineCount + 6;

// Blanks on both sides until the text is 79 characters wide, then cut to 79.
void centreLine(std::string& text);

// 79 double horizontal lines.
std::string separatorBar();

// The title frame, SysOp line, legend and column heading.
std::array<std::string, headLineCount> headLines(const Settings& settings);

// The centred heading of the statistics block for the day of `logonDate`, which comes from the
// log: its "@" are written as "?".
std::string statisticsHeading(std::string_view logonDate);

// The statistics block, the maker lines and the closing pause.
std::array<std::string, tailLineCount> tailLines(const DailyCounters& counters,
                                                 std::string_view logonDate);

}  // namespace daytally
