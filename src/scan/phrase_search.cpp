#include "scan/phrase_search.h"

#include <cstring>

#include "scan/event_counting.h"

namespace daytally::phrase_search {

namespace {

// Where a phrase is anchored: the pair of its bytes at `offset`.
struct Anchor {
    char first;
    char second;
    std::uint8_t phrase;  // index into countedPhrases
    std::uint8_t offset;  // where the pair stands in the phrase
};

constexpr std::array<Anchor, 20> anchors = {{
    {'T', 'o', 0, 0},  {'T', 'o', 1, 0},  {'U', 'P', 2, 0},  {'w', 'n', 3, 2},  {'N', 'e', 4, 0},
    {'s', 'a', 5, 8},  {'B', 'u', 6, 0},  {'V', 'i', 7, 0},  {'P', 'a', 8, 0},  {' ', '#', 9, 4},
    {'B', 'i', 10, 0}, {'C', 'o', 11, 0}, {'L', 'i', 12, 0}, {'F', 'a', 13, 0}, {'b', 'p', 14, 5},
    {'b', 'p', 15, 5}, {'b', 'p', 16, 5}, {'b', 'p', 17, 6}, {'b', 'p', 18, 6}, {'o', 'c', 19, 4},
}};

constexpr bool anchorsStandInTheirPhrases() {
    for (const Anchor& a : anchors) {
        const std::string_view phrase = countedPhrases[a.phrase].phrase;
        if (a.offset + 1U >= phrase.size() || phrase[a.offset] != a.first ||
            phrase[a.offset + 1U] != a.second) {
            return false;
        }
        bool listed = false;
        for (const auto& pair : anchorPairs)
            listed = listed || (pair[0] == a.first && pair[1] == a.second);
        if (!listed) return false;
    }
    return true;
}
static_assert(anchorsStandInTheirPhrases());

template <typename Word>
Word load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The phrase stands at `start`, which has room for it: compared a word at a time, inline,
// as most lines hold some phrase.
bool phraseStandsAt(const char* start, std::string_view phrase) {
    const std::size_t n = phrase.size();
    const char* p = phrase.data();
    if (n < 8) {
        return load<std::uint32_t>(start) == load<std::uint32_t>(p) &&
               load<std::uint32_t>(start + n - 4) == load<std::uint32_t>(p + n - 4);
    }
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        if (load<std::uint64_t>(start + i) != load<std::uint64_t>(p + i)) return false;
    }
    return load<std::uint64_t>(start + n - 8) == load<std::uint64_t>(p + n - 8);
}

constexpr bool phrasesAreLongEnough() {
    for (const CountedPhrase& p : countedPhrases) {
        if (p.phrase.size() < 4) return false;
    }
    return true;
}
static_assert(phrasesAreLongEnough());

// The anchors sorted by their first byte, and for each byte value where its anchors begin.
struct AnchorIndex {
    std::array<std::uint8_t, 257> begin{};
    std::array<Anchor, anchors.size()> sorted{};
    constexpr AnchorIndex() {
        std::size_t next = 0;
        for (unsigned value = 0; value < 256; ++value) {
            begin[value] = static_cast<std::uint8_t>(next);
            for (const Anchor& a : anchors) {
                if (static_cast<unsigned char>(a.first) == value) sorted[next++] = a;
            }
        }
        begin[256] = static_cast<std::uint8_t>(next);
    }
};
constexpr AnchorIndex anchorIndex;

constexpr unsigned pairIndex(char first, char second) {
    return static_cast<unsigned char>(first) | (static_cast<unsigned char>(second) << 8U);
}

// One bit for each of the 65536 byte pairs: set for the anchor pairs.
struct PairSet {
    std::array<std::uint64_t, 1024> bits{};
    constexpr PairSet() {
        for (const auto& pair : anchorPairs) {
            const unsigned index = pairIndex(pair[0], pair[1]);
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

bool anchorPairAt(std::string_view line, std::size_t at) {
    return pairSet.holds(line[at], line[at + 1]);
}

std::uint32_t phrasesAt(std::string_view line, std::size_t at) {
    const auto value = static_cast<unsigned char>(line[at]);
    std::uint32_t found = 0;
    for (std::size_t i = anchorIndex.begin[value]; i < anchorIndex.begin[value + 1U]; ++i) {
        const Anchor& a = anchorIndex.sorted[i];
        if (line[at + 1] != a.second || at < a.offset) continue;
        const std::string_view phrase = countedPhrases[a.phrase].phrase;
        const std::size_t start = at - a.offset;
        if (line.size() - start >= phrase.size() && phraseStandsAt(line.data() + start, phrase))
            found |= std::uint32_t{1} << a.phrase;
    }
    return found;
}

}  // namespace daytally::phrase_search
