#include "scan/event_counting.h"

#include <bit>
#include <cstring>

#include "scan/phrase_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace daytally {

using phrase_search::anchorPairAt;
using phrase_search::anchorPairs;
using phrase_search::phrasesAt;

std::uint32_t eventsInLinePlain(std::string_view line) {
    std::uint32_t found = 0;
    for (std::size_t at = 0; at + 1 < line.size(); ++at) {
        if (anchorPairAt(line, at)) found |= phrasesAt(line, at);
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
            if (anchorPairAt(line, at)) found |= phrasesAt(line, at);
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

std::uint32_t eventsInLine(std::string_view line) {
    return phrase_search::wideSearchAvailable() ? phrase_search::eventsInLineWide(line)
                                                : eventsInLineNarrow(line);
}

void countEvents(std::string_view line, DailyCounters& counters) {
    for (std::uint32_t found = eventsInLine(line); found != 0; found &= found - 1) {
        counters.*countedPhrases[static_cast<std::size_t>(std::countr_zero(found))].counter += 1;
    }
}

}  // namespace daytally
