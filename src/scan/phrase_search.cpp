#include "scan/phrase_search.h"

#include <cstring>

#include "scan/event_counting.h"

namespace daytally::phrase_search {

namespace {

constexpr std::string_view bytesOf(const Anchor& anchor) {
    return {anchor.bytes.data(), anchor.bytes.size()};
}

// A phrase to compare where its anchor stands, and where the anchor stands in it.
struct Placement {
    std::uint8_t phrase;  // index into countedPhrases
    std::uint8_t offset;
};

// The placements grouped by anchor, and for each anchor where its group begins.
struct PlacementIndex {
    std::array<Placement, countedPhrases.size()> placements{};
    std::array<std::uint8_t, anchors.size() + 1> begin{};
    constexpr PlacementIndex() {
        std::size_t next = 0;
        for (std::size_t a = 0; a < anchors.size(); ++a) {
            begin[a] = static_cast<std::uint8_t>(next);
            for (std::size_t p = 0; p < countedPhrases.size(); ++p) {
                if (anchorOf(p) != a) continue;
                const std::size_t offset = countedPhrases[p].phrase.find(bytesOf(anchors[a]));
                placements[next++] = {static_cast<std::uint8_t>(p),
                                      static_cast<std::uint8_t>(offset)};
            }
        }
        begin[anchors.size()] = static_cast<std::uint8_t>(next);
    }
};
constexpr PlacementIndex placementIndex;

constexpr std::uint32_t keyOf(char first, char second, char third) {
    return static_cast<unsigned char>(first) | (static_cast<unsigned char>(second) << 8U) |
           (static_cast<unsigned char>(third) << 16U);
}

// The anchors by a hash of their three bytes, one to a slot, so that finding the one that
// stands at a position is a multiplication and one comparison.
struct AnchorTable {
    static constexpr unsigned slotBits = 6;
    static constexpr std::uint32_t empty = 0xFFFFFFFFU;  // no three bytes make this key
    std::uint32_t multiplier = 0;
    std::array<std::uint32_t, 1U << slotBits> keys{};
    std::array<std::uint8_t, 1U << slotBits> anchor{};

    static constexpr unsigned slotOf(std::uint32_t key, std::uint32_t multiplier) {
        return (key * multiplier) >> (32U - slotBits);
    }
    constexpr AnchorTable() {
        for (std::uint32_t m = 0x9E3779B1U;; m += 2) {
            keys.fill(empty);
            bool clash = false;
            for (std::size_t a = 0; a < anchors.size() && !clash; ++a) {
                const auto& bytes = anchors[a].bytes;
                const std::uint32_t key = keyOf(bytes[0], bytes[1], bytes[2]);
                const unsigned slot = slotOf(key, m);
                clash = keys[slot] != empty;
                keys[slot] = key;
                anchor[slot] = static_cast<std::uint8_t>(a);
            }
            if (!clash) {
                multiplier = m;
                return;
            }
        }
    }
};
constexpr AnchorTable anchorTable;

constexpr bool everyPhraseHoldsItsAnchor() {
    for (std::size_t p = 0; p < countedPhrases.size(); ++p) {
        const std::string_view phrase = countedPhrases[p].phrase;
        const PhraseAnchor& anchor = countedPhrases[p].anchor;
        if (anchor.bytes.size() != 3 || phrase.size() < 4 ||
            phrase.find(anchor.bytes) == std::string_view::npos) {
            return false;
        }
    }
    // Phrases that share an anchor share its bucket.
    for (std::size_t p = 0; p < countedPhrases.size(); ++p) {
        const PhraseAnchor& anchor = countedPhrases[p].anchor;
        if (anchor.bucket >= bucketCount || anchors[anchorOf(p)].bucket != anchor.bucket)
            return false;
    }
    return true;
}
static_assert(everyPhraseHoldsItsAnchor());

template <typename Word>
Word load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The phrase (of 4 or more bytes) stands at `start`, which has room for it: compared a word at
// a time, as most lines hold some phrase.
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

std::uint32_t phrasesOfAnchor(std::string_view line, std::size_t at, std::size_t anchor) {
    std::uint32_t found = 0;
    for (std::size_t i = placementIndex.begin[anchor]; i < placementIndex.begin[anchor + 1]; ++i) {
        const Placement& place = placementIndex.placements[i];
        const std::string_view phrase = countedPhrases[place.phrase].phrase;
        if (at < place.offset) continue;
        const std::size_t start = at - place.offset;
        if (line.size() - start >= phrase.size() && phraseStandsAt(line.data() + start, phrase))
            found |= std::uint32_t{1} << place.phrase;
    }
    return found;
}

constexpr unsigned pairIndex(char first, char second) {
    return static_cast<unsigned char>(first) | (static_cast<unsigned char>(second) << 8U);
}

// One bit for each of the 65536 byte pairs: set for the first two bytes of every anchor.
struct PairSet {
    std::array<std::uint64_t, 1024> bits{};
    constexpr PairSet() {
        for (const Anchor& anchor : anchors) {
            const unsigned index = pairIndex(anchor.bytes[0], anchor.bytes[1]);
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

std::uint32_t phrasesAt(std::string_view line, std::size_t at) {
    const std::uint32_t key = keyOf(line[at], line[at + 1], line[at + 2]);
    const unsigned slot = AnchorTable::slotOf(key, anchorTable.multiplier);
    if (anchorTable.keys[slot] != key) return 0;
    return phrasesOfAnchor(line, at, anchorTable.anchor[slot]);
}

std::uint32_t eventsInLinePlain(std::string_view line) {
    std::uint32_t found = 0;
    for (std::size_t at = 0; at + 2 < line.size(); ++at) {
        if (pairSet.holds(line[at], line[at + 1])) found |= phrasesAt(line, at);
    }
    return found;
}

}  // namespace daytally::phrase_search
