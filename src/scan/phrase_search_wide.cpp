#include "scan/phrase_search.h"

#include <bit>

#include "scan/event_counting.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace daytally::phrase_search {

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

}  // namespace

__attribute__((target("avx2"))) std::uint32_t eventsInLineWide(std::string_view line) {
    if (line.size() < 33) return eventsInLineNarrow(line);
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

bool wideSearchAvailable() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

#else

bool wideSearchAvailable() {
    return false;
}

std::uint32_t eventsInLineWide(std::string_view line) {
    return eventsInLineNarrow(line);
}

#endif

}  // namespace daytally::phrase_search
