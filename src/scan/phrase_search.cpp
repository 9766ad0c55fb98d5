#include "scan/phrase_search.h"

#include "scan/phrase_check.h"

namespace daytally::phrase_search {

namespace {

constexpr unsigned pairIndex(char first, char second) {
    return static_cast<unsigned char>(first) | (static_cast<unsigned char>(second) << 8U);
}

// One bit for each of the 65536 byte pairs: set for the first two and the last two bytes of
// every anchor. An anchor begins at an even position or just before one, so pairs from even
// positions alone tell every place where one may stand.
struct PairSet {
    std::array<std::uint64_t, 1024> bits{};
    constexpr PairSet() {
        for (const Anchor& anchor : anchors) {
            for (const unsigned index : {pairIndex(anchor.bytes[0], anchor.bytes[1]),
                                         pairIndex(anchor.bytes[1], anchor.bytes[2])})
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
    for (std::size_t at = 0; at + 1 < line.size(); at += 2) {
        if (!pairSet.holds(line[at], line[at + 1])) continue;
        if (at > 0) found |= check::phrasesAt(line, at - 1);
        if (at + 2 < line.size()) found |= check::phrasesAt(line, at);
    }
    return found;
}

}  // namespace daytally::phrase_search
