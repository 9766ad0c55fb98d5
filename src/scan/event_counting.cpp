#include "scan/event_counting.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace daytally {

namespace {

// Each phrase is looked for only where a pair of its adjacent bytes, chosen to be rare in a
// log, stands: the line is swept once for all the pairs, and only at a hit is a phrase compared.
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

// The anchor pairs, each once.
constexpr std::array<std::array<char, 2>, 15> anchorPairs = {{
    {'T', 'o'},
    {'U', 'P'},
    {'w', 'n'},
    {'N', 'e'},
    {'s', 'a'},
    {'B', 'u'},
    {'V', 'i'},
    {'P', 'a'},
    {' ', '#'},
    {'B', 'i'},
    {'C', 'o'},
    {'L', 'i'},
    {'F', 'a'},
    {'b', 'p'},
    {'o', 'c'},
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

// The phrases that the line holds with an anchor pair at `at`.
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

std::uint32_t eventsInLinePlain(std::string_view line) {
    std::uint32_t found = 0;
    for (std::size_t at = 0; at + 1 < line.size(); ++at) {
        if (pairSet.holds(line[at], line[at + 1])) found |= phrasesAt(line, at);
    }
    return found;
}

#if defined(__SSE2__)

namespace {

// Bit k set when an anchor pair begins at bytes[k], for k from 0 to 15; reads 17 bytes.
unsigned pairHits(const char* bytes, const __m128i (&firsts)[anchorPairs.size()],
                  const __m128i (&seconds)[anchorPairs.size()]) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 1));
    __m128i hits = _mm_setzero_si128();
    for (std::size_t i = 0; i < anchorPairs.size(); ++i) {
        hits = _mm_or_si128(
            hits, _mm_and_si128(_mm_cmpeq_epi8(here, firsts[i]), _mm_cmpeq_epi8(next, seconds[i])));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

}  // namespace

std::uint32_t eventsInLine(std::string_view line) {
    __m128i firsts[anchorPairs.size()];
    __m128i seconds[anchorPairs.size()];
    for (std::size_t i = 0; i < anchorPairs.size(); ++i) {
        firsts[i] = _mm_set1_epi8(anchorPairs[i][0]);
        seconds[i] = _mm_set1_epi8(anchorPairs[i][1]);
    }
    std::uint32_t found = 0;
    std::size_t at = 0;
    for (; at + 17 <= line.size(); at += 16) {
        for (unsigned mask = pairHits(line.data() + at, firsts, seconds); mask != 0;
             mask &= mask - 1)
            found |= phrasesAt(line, at + static_cast<std::size_t>(std::countr_zero(mask)));
    }
    if (line.size() >= 17) {
        // The last pairs: the final 17 bytes read again, without the pairs already seen.
        const std::size_t last = line.size() - 17;
        unsigned mask = pairHits(line.data() + last, firsts, seconds) >> (at - last);
        for (; mask != 0; mask &= mask - 1)
            found |= phrasesAt(line, at + static_cast<std::size_t>(std::countr_zero(mask)));
    } else {
        for (; at + 1 < line.size(); ++at) {
            if (pairSet.holds(line[at], line[at + 1])) found |= phrasesAt(line, at);
        }
    }
    return found;
}

#else

std::uint32_t eventsInLine(std::string_view line) {
    return eventsInLinePlain(line);
}

#endif

void countEvents(std::string_view line, DailyCounters& counters) {
    for (std::uint32_t found = eventsInLine(line); found != 0; found &= found - 1) {
        counters.*countedPhrases[static_cast<std::size_t>(std::countr_zero(found))].counter += 1;
    }
}

}  // namespace daytally
