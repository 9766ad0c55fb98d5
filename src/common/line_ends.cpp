/*
 * Turns CR and LF bytes into set bits, 64 bytes to a word, by an SSE2 loop or a byte loop as the
 * processor allows. Both read 64 * words bytes in full, so the buffer must be readable to the end
 * of the last word, even past its content.
 */
#include "common/line_ends.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/processor.h"

namespace daytally {

void markLineEnds(const char* bytes, std::uint64_t* ends, std::size_t words) {
    if (processor().sse2) {
        markLineEndsSse2(bytes, ends, words);
    } else {
        markLineEndsPlain(bytes, ends, words);
    }
}

void markLineEndsPlain(const char* bytes, std::uint64_t* ends, std::size_t words) {
    for (std::size_t word = 0; word < words; ++word) {
        std::uint64_t found = 0;
        for (unsigned i = 0; i < 64; ++i) {
            const char byte = bytes[64 * word + i];
            if (byte == '\r' || byte == '\n') found |= std::uint64_t{1} << i;
        }
        ends[word] = found;
    }
}

void markLineEndsSse2(const char* bytes, std::uint64_t* ends, std::size_t words) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (std::size_t word = 0; word < words; ++word) {
        std::uint64_t found = 0;
        for (unsigned part = 0; part < 4; ++part) {
            const __m128i sixteen =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 64 * word + 16 * part));
            const auto marks = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(sixteen, cr), _mm_cmpeq_epi8(sixteen, lf))));
            // Each part gives 16 bits, widened before the shift since the last part moves by 48.
            // An LF at byte 20 is bit 4 of part 1 and lands on bit 20.
            found |= std::uint64_t{marks} << (16 * part);
        }
        ends[word] = found;
    }
#else
    markLineEndsPlain(bytes, ends, words);
#endif
}

}  // namespace daytally
