/*
 * Turns counters into texts at least three characters wide, indexed as counterRows is.
 */
#include "display/statistics_values.h"

#include "common/text.h"

namespace daytally {

void padValue(std::string& text) {
    // Without the test, the unsigned 3 - size() would wrap for longer texts.
    if (text.size() < 3) text.append(3 - text.size(), ' ');
}

std::array<std::string, counterCount> formatStatistics(const DailyCounters& counters) {
    std::array<std::string, counterCount> values;
    for (std::size_t i = 0; i < counterCount; ++i) {
        values[i] = numberText(counters[counterRows[i].counter]);
        padValue(values[i]);
    }
    return values;
}

}  // namespace daytally
