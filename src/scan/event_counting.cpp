#include "scan/event_counting.h"

#include <bit>
#include <cstring>

namespace daytally {

namespace {

// Each phrase is found through one pair of adjacent bytes inside it, chosen to be rare in a
// log: a line is walked once, and only where an anchor pair stands are phrases compared.
struct Anchor {
    char first;
    char second;
    std::uint8_t phrase;  // index into countedPhrases
    std::uint8_t offset;  // where the pair stands in the phrase
};

constexpr std::array<Anchor, 20> anchors = {{
    {'m', 'c', 0, 2},  {'m', 'c', 1, 2},  {'U', 'P', 2, 0},  {'n', 'l', 3, 3},  {'N', 'e', 4, 0},
    {'f', 't', 5, 15}, {'B', 'u', 6, 0},  {'V', 'i', 7, 0},  {'s', 'y', 8, 6},  {' ', '#', 9, 4},
    {'h', 'd', 10, 4}, {'m', 'p', 11, 2}, {'L', 'i', 12, 0}, {'F', 'a', 13, 0}, {'p', 's', 14, 6},
    {'p', 's', 15, 6}, {'p', 's', 16, 6}, {'p', 's', 17, 7}, {'p', 's', 18, 7}, {'o', 'c', 19, 4},
}};

constexpr bool anchorsStandInTheirPhrases() {
    for (const Anchor& a : anchors) {
        const std::string_view phrase = countedPhrases[a.phrase].phrase;
        if (a.offset + 1U >= phrase.size() || phrase[a.offset] != a.first ||
            phrase[a.offset + 1U] != a.second) {
            return false;
        }
    }
    return true;
}
static_assert(anchorsStandInTheirPhrases());

constexpr unsigned pairOf(unsigned char first, unsigned char second) {
    return first | (second << 8U);
}

// One bit for each of the 65536 byte pairs: set when some phrase is anchored on it.
struct PairSet {
    std::array<std::uint64_t, 1024> bits{};
    constexpr PairSet() {
        for (const Anchor& a : anchors) {
            const unsigned pair =
                pairOf(static_cast<unsigned char>(a.first), static_cast<unsigned char>(a.second));
            bits[pair >> 6U] |= std::uint64_t{1} << (pair & 63U);
        }
    }
    bool holds(unsigned pair) const { return ((bits[pair >> 6U] >> (pair & 63U)) & 1U) != 0; }
};

constexpr PairSet anchorPairs;

// The phrases anchored on the pair at `at` that the line holds there.
std::uint32_t phrasesAt(std::string_view line, std::size_t at) {
    std::uint32_t found = 0;
    for (const Anchor& a : anchors) {
        if (a.first != line[at] || a.second != line[at + 1] || at < a.offset) continue;
        const std::string_view phrase = countedPhrases[a.phrase].phrase;
        const std::size_t start = at - a.offset;
        if (line.size() - start >= phrase.size() &&
            std::memcmp(line.data() + start, phrase.data(), phrase.size()) == 0) {
            found |= std::uint32_t{1} << a.phrase;
        }
    }
    return found;
}

}  // namespace

std::uint32_t eventsInLine(std::string_view line) {
    std::uint32_t found = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    for (std::size_t at = 0; at + 1 < line.size(); ++at) {
        if (anchorPairs.holds(pairOf(bytes[at], bytes[at + 1]))) found |= phrasesAt(line, at);
    }
    return found;
}

void countEvents(std::string_view line, DailyCounters& counters) {
    for (std::uint32_t found = eventsInLine(line); found != 0; found &= found - 1) {
        counters.*countedPhrases[static_cast<std::size_t>(std::countr_zero(found))].counter += 1;
    }
}

}  // namespace daytally
