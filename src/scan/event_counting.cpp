#include "scan/event_counting.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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

// The phrases whose anchors stand from `at` on, sixteen positions at a time.
std::uint32_t eventsFrom(std::string_view line, std::size_t at) {
    __m128i firsts[anchorPairs.size()];
    __m128i seconds[anchorPairs.size()];
    for (std::size_t i = 0; i < anchorPairs.size(); ++i) {
        firsts[i] = _mm_set1_epi8(anchorPairs[i][0]);
        seconds[i] = _mm_set1_epi8(anchorPairs[i][1]);
    }
    std::uint32_t found = 0;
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

}  // namespace

std::uint32_t eventsInLineNarrow(std::string_view line) {
    return eventsFrom(line, 0);
}

#else

std::uint32_t eventsInLineNarrow(std::string_view line) {
    return eventsInLinePlain(line);
}

#endif

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

// The anchor pairs in eight buckets. A byte's low and high half each look up the buckets of
// the pairs that could begin (or end) with it; a position where some bucket holds for both its
// byte and the next one is a candidate, which phrasesAt then checks exactly.
constexpr std::array<std::array<char, 2>, 15> bucketed = {{
    {'T', 'o'},
    {'C', 'o'},
    {'U', 'P'},
    {'w', 'n'},
    {'o', 'c'},
    {'N', 'e'},
    {'s', 'a'},
    {'B', 'u'},
    {'B', 'i'},
    {'V', 'i'},
    {'L', 'i'},
    {'P', 'a'},
    {'F', 'a'},
    {' ', '#'},
    {'b', 'p'},
}};
constexpr std::array<std::uint8_t, 15> buckets = {0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};

struct NibbleTables {
    std::array<std::uint8_t, 16> firstLow{}, firstHigh{}, secondLow{}, secondHigh{};
    constexpr NibbleTables() {
        for (std::size_t i = 0; i < bucketed.size(); ++i) {
            const auto bit = static_cast<std::uint8_t>(1U << buckets[i]);
            const auto first = static_cast<unsigned char>(bucketed[i][0]);
            const auto second = static_cast<unsigned char>(bucketed[i][1]);
            firstLow[first & 15U] |= bit;
            firstHigh[first >> 4U] |= bit;
            secondLow[second & 15U] |= bit;
            secondHigh[second >> 4U] |= bit;
        }
    }
};
constexpr NibbleTables nibbles;

constexpr bool everyPairIsBucketed() {
    for (const auto& pair : anchorPairs) {
        bool found = false;
        for (const auto& b : bucketed)
            found = found || (b[0] == pair[0] && b[1] == pair[1]);
        if (!found) return false;
    }
    return bucketed.size() == anchorPairs.size();
}
static_assert(everyPairIsBucketed());

__attribute__((target("avx2"))) __m256i tableOf(const std::array<std::uint8_t, 16>& table) {
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())));
}

// The buckets each of 32 bytes could begin (`low`, `high` the first-byte tables) or end.
__attribute__((target("avx2"))) __m256i bucketsOf(__m256i bytes, __m256i low, __m256i high) {
    const __m256i mask = _mm256_set1_epi8(15);
    const __m256i lows = _mm256_and_si256(bytes, mask);
    const __m256i highs = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), mask);
    return _mm256_and_si256(_mm256_shuffle_epi8(low, lows), _mm256_shuffle_epi8(high, highs));
}

// Bit k set when an anchor pair may begin at bytes[k], for k from 0 to 31; reads 33 bytes.
__attribute__((target("avx2"))) std::uint32_t wideHits(const char* bytes,
                                                       const __m256i (&tables)[4]) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 1));
    const __m256i both = _mm256_and_si256(bucketsOf(here, tables[0], tables[1]),
                                          bucketsOf(next, tables[2], tables[3]));
    return ~static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(both, _mm256_setzero_si256())));
}

__attribute__((target("avx2"))) std::uint32_t eventsInLineWide(std::string_view line) {
    if (line.size() < 33) return eventsFrom(line, 0);
    const __m256i tables[4] = {tableOf(nibbles.firstLow), tableOf(nibbles.firstHigh),
                               tableOf(nibbles.secondLow), tableOf(nibbles.secondHigh)};
    std::uint32_t found = 0;
    std::size_t at = 0;
    for (; at + 33 <= line.size(); at += 32) {
        for (std::uint32_t mask = wideHits(line.data() + at, tables); mask != 0; mask &= mask - 1)
            found |= phrasesAt(line, at + static_cast<std::size_t>(std::countr_zero(mask)));
    }
    // The last pairs: the final 33 bytes read again, without the pairs already seen.
    const std::size_t last = line.size() - 33;
    const std::size_t seen = at - last;
    std::uint32_t mask = seen >= 32 ? 0 : wideHits(line.data() + last, tables) >> seen;
    for (; mask != 0; mask &= mask - 1)
        found |= phrasesAt(line, at + static_cast<std::size_t>(std::countr_zero(mask)));
    return found;
}

bool wideAvailable() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

}  // namespace

std::uint32_t eventsInLine(std::string_view line) {
    return wideAvailable() ? eventsInLineWide(line) : eventsInLineNarrow(line);
}

#else

std::uint32_t eventsInLine(std::string_view line) {
    return eventsInLineNarrow(line);
}

#endif

void countEvents(std::string_view line, DailyCounters& counters) {
    for (std::uint32_t found = eventsInLine(line); found != 0; found &= found - 1) {
        counters.*countedPhrases[static_cast<std::size_t>(std::countr_zero(found))].counter += 1;
    }
}

}  // namespace daytally
