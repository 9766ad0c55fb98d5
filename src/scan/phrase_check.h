#pragma once

// The exact check behind the phrase search: which phrases stand around an anchor found at a
// position. Inline, as the sweeps ask it for every candidate.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "scan/event_counting.h"
#include "scan/phrase_search.h"

namespace daytally::phrase_search::check {

static_assert(std::endian::native == std::endian::little ||
              std::endian::native == std::endian::big);

// `size` bytes of `text` from `from` as one word, as a load from memory would give them.
constexpr std::uint64_t wordOf(std::string_view text, std::size_t from, std::size_t size) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint64_t byte = static_cast<unsigned char>(text[from + i]);
        word |= std::endian::native == std::endian::little ? byte << (8 * i)
                                                           : byte << (8 * (size - 1 - i));
    }
    return word;
}

template <typename Word>
Word load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// A phrase to compare where its anchor stands: its bit, where the anchor stands in it, and its
// bytes as the words that cover it (from its start and from its end, and for a phrase over 16
// bytes the two in between), so that it is compared in four loads at most.
struct Placement {
    std::uint32_t bit = 0;
    std::uint8_t offset = 0;
    std::uint8_t length = 0;
    std::uint64_t head = 0, tail = 0, second = 0, third = 0;

    constexpr Placement() = default;
    constexpr Placement(std::size_t phrase, std::size_t anchorOffset)
        : bit(std::uint32_t{1} << phrase),
          offset(static_cast<std::uint8_t>(anchorOffset)),
          length(static_cast<std::uint8_t>(countedPhrases[phrase].phrase.size())) {
        const std::string_view text = countedPhrases[phrase].phrase;
        const std::size_t word = length < 8 ? 4 : 8;
        head = wordOf(text, 0, word);
        tail = wordOf(text, length - word, word);
        if (length > 16) {
            second = wordOf(text, 8, 8);
            third = wordOf(text, length - 16, 8);
        }
    }

    // The phrase stands at `start`, which has room for it.
    bool standsAt(const char* start) const {
        if (length < 8) {
            return load<std::uint32_t>(start) == head &&
                   load<std::uint32_t>(start + length - 4) == tail;
        }
        const bool ends =
            load<std::uint64_t>(start) == head && load<std::uint64_t>(start + length - 8) == tail;
        if (length <= 16 || !ends) return ends;
        return load<std::uint64_t>(start + 8) == second &&
               load<std::uint64_t>(start + length - 16) == third;
    }
};

constexpr std::uint32_t keyOf(char first, char second, char third) {
    return static_cast<unsigned char>(first) | (static_cast<unsigned char>(second) << 8U) |
           (static_cast<unsigned char>(third) << 16U);
}

// The anchors by a hash of their three bytes, one to a slot, so that finding the one that
// stands at a position is a multiplication and one comparison; each slot lists the placements
// of its anchor's phrases.
struct AnchorTable {
    static constexpr unsigned slotBits = 6;
    static constexpr std::uint32_t empty = 0xFFFFFFFFU;  // no three bytes make this key
    std::uint32_t multiplier = 0;
    std::array<std::uint32_t, 1U << slotBits> keys{};
    std::array<std::uint8_t, (1U << slotBits) + 1> begin{};  // placements of slot s: begin[s]..
    std::array<std::uint8_t, 1U << slotBits> end{};
    std::array<Placement, countedPhrases.size()> placements{};

    static constexpr unsigned slotOf(std::uint32_t key, std::uint32_t multiplier) {
        return (key * multiplier) >> (32U - slotBits);
    }
    constexpr AnchorTable() {
        for (std::uint32_t m = 0x9E3779B1U;; m += 2) {
            if (placeAnchors(m)) break;
        }
        std::size_t next = 0;
        for (std::size_t slot = 0; slot < keys.size(); ++slot) {
            begin[slot] = static_cast<std::uint8_t>(next);
            for (std::size_t p = 0; keys[slot] != empty && p < countedPhrases.size(); ++p) {
                const std::string_view anchor = countedPhrases[p].anchor.bytes;
                if (keyOf(anchor[0], anchor[1], anchor[2]) != keys[slot]) continue;
                placements[next++] = Placement(p, countedPhrases[p].phrase.find(anchor));
            }
            end[slot] = static_cast<std::uint8_t>(next);
        }
    }

 private:
    constexpr bool placeAnchors(std::uint32_t m) {
        keys.fill(empty);
        for (const Anchor& anchor : anchors) {
            const std::uint32_t key = keyOf(anchor.bytes[0], anchor.bytes[1], anchor.bytes[2]);
            const unsigned slot = slotOf(key, m);
            if (keys[slot] != empty) return false;
            keys[slot] = key;
        }
        multiplier = m;
        return true;
    }
};
inline constexpr AnchorTable anchorTable;

constexpr bool everyPhraseHoldsItsAnchor() {
    for (std::size_t p = 0; p < countedPhrases.size(); ++p) {
        const std::string_view phrase = countedPhrases[p].phrase;
        const PhraseAnchor& anchor = countedPhrases[p].anchor;
        if (anchor.bytes.size() != 3 || phrase.size() < 4 || phrase.size() > 32 ||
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

// The phrases (bits by their index in countedPhrases) that the line holds with an anchor at
// `at` (0-based); `at + 2` lies inside the line.
inline std::uint32_t phrasesAt(std::string_view line, std::size_t at) {
    const std::uint32_t key = keyOf(line[at], line[at + 1], line[at + 2]);
    const unsigned slot = AnchorTable::slotOf(key, anchorTable.multiplier);
    if (anchorTable.keys[slot] != key) return 0;
    std::uint32_t found = 0;
    for (std::size_t i = anchorTable.begin[slot]; i < anchorTable.end[slot]; ++i) {
        const Placement& place = anchorTable.placements[i];
        if (at < place.offset) continue;
        const std::size_t start = at - place.offset;
        if (line.size() - start >= place.length && place.standsAt(line.data() + start))
            found |= place.bit;
    }
    return found;
}

}  // namespace daytally::phrase_search::check
