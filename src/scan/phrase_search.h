#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scan/event_counting.h"

// The search behind the event counting. Each counted phrase is looked for only where three of
// its adjacent bytes (its anchor), chosen to be rare in a log, stand: a line is swept once for
// all the anchors, and only where one stands are phrases compared.
namespace daytally::phrase_search {

struct Anchor {
    std::array<char, 3> bytes;
    std::uint8_t bucket;  // anchors that the vector sweep finds together, two to a bucket
};

inline constexpr std::size_t bucketCount = 8;

// The distinct anchors of the counted phrases, in the order they first appear in the table.
inline constexpr std::size_t anchorCount = [] {
    std::size_t count = 0;
    for (std::size_t p = 0; p < countedPhrases.size(); ++p) {
        bool seen = false;
        for (std::size_t q = 0; q < p; ++q)
            seen = seen || countedPhrases[q].anchor.bytes == countedPhrases[p].anchor.bytes;
        if (!seen) ++count;
    }
    return count;
}();

inline constexpr std::array<Anchor, anchorCount> anchors = [] {
    std::array<Anchor, anchorCount> found{};
    std::size_t count = 0;
    for (const CountedPhrase& row : countedPhrases) {
        const std::string_view bytes = row.anchor.bytes;
        bool seen = false;
        for (std::size_t a = 0; a < count; ++a)
            seen = seen || std::string_view(found[a].bytes.data(), 3) == bytes;
        if (!seen) found[count++] = {{bytes[0], bytes[1], bytes[2]}, row.anchor.bucket};
    }
    return found;
}();

// The index in `anchors` of a counted phrase's anchor.
constexpr std::size_t anchorOf(std::size_t phrase) {
    for (std::size_t a = 0; a < anchors.size(); ++a) {
        if (std::string_view(anchors[a].bytes.data(), 3) == countedPhrases[phrase].anchor.bytes)
            return a;
    }
    return anchors.size();
}

// A byte at a time, for any line.
std::uint32_t eventsInLinePlain(std::string_view line);

// The same, 32 positions at a time where processor().avx2, 16 where it has SSSE3 or NEON, else
// as eventsInLinePlain; a line too short for a step is taken as eventsInLinePlain takes it.
std::uint32_t eventsInLineWide(std::string_view line);

}  // namespace daytally::phrase_search
