/*
 * Searches a line one position at a time. A bitmap built at compile time screens each pair of
 * neighbouring bytes, and only a pair that begins some anchor goes on to the exact check, whose
 * phrase bits are merged.
 */
#include "scan/phrase_search.h"

#include "scan/phrase_check.h"

namespace daytally::phrase_search {

namespace {

constexpr unsigned pairIndex(char first, char second) {
    return static_cast<unsigned char>(first) | (static_cast<unsigned char>(second) << 8U);
}

// One bit for each of the 65536 byte pairs: set for the first two bytes of every anchor.
struct PairSet {
    std::array<std::uint64_t, 1024> bits{};
    constexpr PairSet() {
        for (const Anchor& anchor : anchors) {
            const unsigned index = pairIndex(anchor.bytes[0], anchor.bytes[1]);
            // "To" has index 0x6F54 = 28500, which is bit 20 of word 445.
            bits[index >> 6U] |= std::uint64_t{1} << (index & 63U);
        }
    }
    bool holds(char first, char second) const {
        const unsigned index = pairIndex(first, second);
        return ((bits[index >> 6U] >> (index & 63U)) & 1U) != 0;
    }
};
constexpr PairSet pairSet;

}  // namespace

std::uint32_t eventsInLinePlain(std::string_view line) {
    std::uint32_t found = 0;
    // Written as a sum because size() - 2 would wrap for lines under two bytes; it also guarantees
    // the three bytes phrasesAt reads.
    for (std::size_t at = 0; at + 2 < line.size(); ++at) {
        if (pairSet.holds(line[at], line[at + 1])) found |= check::phrasesAt(line, at);
    }
    return found;
}

}  // namespace daytally::phrase_search
