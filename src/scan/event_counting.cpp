/*
 * Turns the phrases found in one line into counter increments: each set bit of the search result
 * is an index into countedPhrases, which names the counter.
 */
#include "scan/event_counting.h"

#include <bit>

#include "scan/phrase_search.h"

namespace daytally {

std::uint32_t eventsInLinePlain(std::string_view line) {
    return phrase_search::eventsInLinePlain(line);
}

std::uint32_t eventsInLine(std::string_view line) {
    return phrase_search::eventsInLineWide(line);
}

void countEvents(std::string_view line, DailyCounters& counters) {
    // Each step clears the lowest set bit: 0b1010 raises entry 1, then entry 3.
    for (std::uint32_t found = eventsInLine(line); found != 0; found &= found - 1) {
        counters[countedPhrases[static_cast<std::size_t>(std::countr_zero(found))].counter] += 1;
    }
}

}  // namespace daytally
