#include "common/line_ends.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#if defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#endif

#include "common/processor.h"

namespace daytally {

void markLineEnds(const char* bytes, std::uint64_t* ends, std::size_t words) {
    if (processor().avx2) {
        markLineEndsAvx2(bytes, ends, words);
    } else if (processor().sse2) {
        markLineEndsSse2(bytes, ends, words);
    } else if (processor().neon) {
        markLineEndsNeon(bytes, ends, words);
    } else {
        markLineEndsPlain(bytes, ends, words);
    }
}

namespace {
constexpr std::uint64_t eachByte(std::uint8_t byte) {
    return std::uint64_t{byte} * 0x0101010101010101U;
}

// Bit i for each CR or LF among the 8 bytes from `bytes`.
inline std::uint64_t lineEndsOfEight(const char* bytes) {
    std::uint64_t all;
    std::memcpy(&all, bytes, sizeof all);
    if constexpr (std::endian::native == std::endian::big) all = __builtin_bswap64(all);
    constexpr std::uint64_t low7 = eachByte(0x7F);
    // A byte of these is 0 exactly where the byte is a CR (an LF); adding 0x7F to its low seven
    // bits sets the top bit of every other byte without carrying into the next one.
    const std::uint64_t cr = all ^ eachByte('\r');
    const std::uint64_t lf = all ^ eachByte('\n');
    const std::uint64_t notCr = ((cr & low7) + low7) | cr;
    const std::uint64_t notLf = ((lf & low7) + low7) | lf;
    const std::uint64_t tops = ~(notCr & notLf) & ~low7;
    // One multiplication moves the top bit of byte i to bit 56 + i, with no two products on
    // one bit: the highest byte holds the eight in order.
    return ((tops >> 7U) * 0x0102040810204080U) >> 56U;
}
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void markLineEndsAvx2Body(const char* bytes, std::uint64_t* ends,
                                                          std::size_t words) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    for (std::size_t word = 0; word < words; ++word) {
        std::uint64_t found = 0;
        for (unsigned part = 0; part < 2; ++part) {
            const __m256i all =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 64 * word + 32 * part));
            const auto marks = static_cast<std::uint32_t>(_mm256_movemask_epi8(
                _mm256_or_si256(_mm256_cmpeq_epi8(all, cr), _mm256_cmpeq_epi8(all, lf))));
            found |= std::uint64_t{marks} << (32 * part);
        }
        ends[word] = found;
    }
}
#endif
}  // namespace

void markLineEndsPlain(const char* bytes, std::uint64_t* ends, std::size_t words) {
    for (std::size_t word = 0; word < words; ++word) {
        std::uint64_t found = 0;
        for (unsigned part = 0; part < 8; ++part)
            found |= lineEndsOfEight(bytes + 64 * word + 8 * part) << (8 * part);
        ends[word] = found;
    }
}

void markLineEndsSse2(const char* bytes, std::uint64_t* ends, std::size_t words) {
#if defined(__x86_64__) && defined(__GNUC__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (std::size_t word = 0; word < words; ++word) {
        std::uint64_t found = 0;
        for (unsigned part = 0; part < 4; ++part) {
            const __m128i sixteen =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 64 * word + 16 * part));
            const auto marks = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(sixteen, cr), _mm_cmpeq_epi8(sixteen, lf))));
            found |= std::uint64_t{marks} << (16 * part);
        }
        ends[word] = found;
    }
#else
    markLineEndsPlain(bytes, ends, words);
#endif
}

void markLineEndsAvx2(const char* bytes, std::uint64_t* ends, std::size_t words) {
#if defined(__x86_64__) && defined(__GNUC__)
    markLineEndsAvx2Body(bytes, ends, words);
#else
    markLineEndsPlain(bytes, ends, words);
#endif
}

void markLineEndsNeon(const char* bytes, std::uint64_t* ends, std::size_t words) {
#if defined(__aarch64__) && defined(__ARM_NEON)
    const uint8x16_t cr = vdupq_n_u8('\r');
    const uint8x16_t lf = vdupq_n_u8('\n');
    // Each byte's own bit of its half of the vector; three pairwise sums then gather the bits of
    // 64 bytes into one word, in order.
    static constexpr std::uint8_t bitOfByte[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                   1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t bits = vld1q_u8(bitOfByte);
    for (std::size_t word = 0; word < words; ++word) {
        uint8x16_t marks[4];
        for (unsigned part = 0; part < 4; ++part) {
            const uint8x16_t sixteen =
                vld1q_u8(reinterpret_cast<const std::uint8_t*>(bytes + 64 * word + 16 * part));
            marks[part] = vandq_u8(vorrq_u8(vceqq_u8(sixteen, cr), vceqq_u8(sixteen, lf)), bits);
        }
        const uint8x16_t pairs =
            vpaddq_u8(vpaddq_u8(marks[0], marks[1]), vpaddq_u8(marks[2], marks[3]));
        ends[word] = vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(pairs, pairs)), 0);
    }
#else
    markLineEndsPlain(bytes, ends, words);
#endif
}

}  // namespace daytally
