/*
 * Passes each line unchanged to the matching phrase_search routine and returns its bit mask as is.
 */
#include "scan/event_counting.h"

#include "scan/phrase_search.h"

namespace daytally {

std::uint32_t eventsInLinePlain(std::string_view line) {
    return phrase_search::eventsInLinePlain(line);
}

std::uint32_t eventsInLine(std::string_view line) {
    return phrase_search::eventsInLineWide(line);
}

}  // namespace daytally
