#include <algorithm>
#include <bit>
#include <cstdint>

#include "common/processor.h"
#include "scan/phrase_check.h"
#include "scan/phrase_search.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#endif

// The small vector seam of the 16-byte search: 16 bytes in one register and the few steps the
// search takes, as SSSE3 on x86 and as Advanced SIMD (NEON) on arm64, so that the search is
// written once for both. Every function of it carries DAYTALLY_VECTOR16, which on x86 lets the
// compiler use SSSE3 there alone: the search runs only where processor().ssse3. Where neither
// is there, DAYTALLY_HAS_VECTOR16 is 0 and the plain search serves. It stays in this file, the
// only one whose code runs on it.
#if defined(__x86_64__) && defined(__GNUC__)

#define DAYTALLY_HAS_VECTOR16 1
#define DAYTALLY_VECTOR16 __attribute__((target("ssse3")))

namespace daytally::vector16 {

using Bytes = __m128i;

// The bit of byte i of a vector in a mask: 1 << (i * bitsPerByte).
inline constexpr unsigned bitsPerByte = 1;

DAYTALLY_VECTOR16 inline Bytes load(const void* from) {
    return _mm_loadu_si128(static_cast<const __m128i*>(from));
}
DAYTALLY_VECTOR16 inline Bytes both(Bytes a, Bytes b) {
    return _mm_and_si128(a, b);
}
DAYTALLY_VECTOR16 inline Bytes lowHalves(Bytes v) {
    return _mm_and_si128(v, _mm_set1_epi8(15));
}
DAYTALLY_VECTOR16 inline Bytes highHalves(Bytes v) {
    return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(15));
}
// Byte i of the result is table[index[i]], for indexes 0-15.
DAYTALLY_VECTOR16 inline Bytes lookUp(Bytes table, Bytes index) {
    return _mm_shuffle_epi8(table, index);
}
// The bit of each byte that is not 0.
DAYTALLY_VECTOR16 inline std::uint64_t nonZero(Bytes v) {
    const auto zeros =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
    return ~zeros & 0xFFFFU;
}

}  // namespace daytally::vector16

#elif defined(__aarch64__) && defined(__ARM_NEON)

#define DAYTALLY_HAS_VECTOR16 1
#define DAYTALLY_VECTOR16

namespace daytally::vector16 {

using Bytes = uint8x16_t;

// NEON has no byte mask of a vector; four bits a byte are what a narrowing shift gives in one
// step, and one of them is kept.
inline constexpr unsigned bitsPerByte = 4;

inline Bytes load(const void* from) {
    return vld1q_u8(static_cast<const std::uint8_t*>(from));
}
inline Bytes both(Bytes a, Bytes b) {
    return vandq_u8(a, b);
}
inline Bytes lowHalves(Bytes v) {
    return vandq_u8(v, vdupq_n_u8(15));
}
inline Bytes highHalves(Bytes v) {
    return vshrq_n_u8(v, 4);
}
inline Bytes lookUp(Bytes table, Bytes index) {
    return vqtbl1q_u8(table, index);
}
inline std::uint64_t nonZero(Bytes v) {
    const uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(vtstq_u8(v, v)), 4);
    return vget_lane_u64(vreinterpret_u64_u8(nibbles), 0) & 0x1111111111111111U;
}

}  // namespace daytally::vector16

#else

#define DAYTALLY_HAS_VECTOR16 0

#endif

namespace daytally::phrase_search {

namespace {

// For each of an anchor's three bytes, the buckets that its low and its high half allow. A
// position where some bucket is allowed by all six halves of its three bytes is a candidate,
// which the exact check then decides.
struct NibbleTables {
    alignas(16) std::array<std::array<std::uint8_t, 16>, 6> tables{};  // low, high, bytes 0-2
    constexpr NibbleTables() {
        for (const Anchor& anchor : anchors) {
            const auto bit = static_cast<std::uint8_t>(1U << anchor.bucket);
            for (std::size_t i = 0; i < 3; ++i) {
                const auto byte = static_cast<unsigned char>(anchor.bytes[i]);
                tables[2 * i][byte & 15U] |= bit;
                tables[2 * i + 1][byte >> 4U] |= bit;
            }
        }
    }
};
constexpr NibbleTables nibbles;

// The phrases at the candidates of `mask` (bit k * `bits`: position `from` + k).
inline std::uint32_t phrasesAtAll(std::string_view line, std::uint64_t mask, std::size_t from,
                                  unsigned bits = 1) {
    std::uint32_t found = 0;
    for (; mask != 0; mask &= mask - 1)
        found |=
            check::phrasesAt(line, from + static_cast<std::size_t>(std::countr_zero(mask)) / bits);
    return found;
}

#if DAYTALLY_HAS_VECTOR16

// The candidates of 16 positions at a time, reading 18 bytes, over the vector seam.
struct NarrowFinder {
    static constexpr std::size_t width = 16;
    vector16::Bytes tables[6];

    DAYTALLY_VECTOR16 NarrowFinder() {
        for (std::size_t i = 0; i < 6; ++i)
            tables[i] = vector16::load(nibbles.tables[i].data());
    }

    DAYTALLY_VECTOR16 static vector16::Bytes bucketsOf(const char* bytes, vector16::Bytes low,
                                                       vector16::Bytes high) {
        using namespace vector16;
        const Bytes all = load(bytes);
        return both(lookUp(low, lowHalves(all)), lookUp(high, highHalves(all)));
    }

    // Bit k * vector16::bitsPerByte is set when position k from `bytes` on is a candidate.
    DAYTALLY_VECTOR16 std::uint64_t hits(const char* bytes) const {
        using namespace vector16;
        return nonZero(both(both(bucketsOf(bytes, tables[0], tables[1]),
                                 bucketsOf(bytes + 1, tables[2], tables[3])),
                            bucketsOf(bytes + 2, tables[4], tables[5])));
    }
};

// A line of at least 18 bytes, 16 positions a step; the last step is read from the end of the
// line back, and what it sees again is left out.
DAYTALLY_VECTOR16 __attribute__((flatten)) std::uint32_t narrowSweep(std::string_view line) {
    constexpr std::size_t width = NarrowFinder::width;
    constexpr unsigned bits = vector16::bitsPerByte;
    const NarrowFinder finder;
    const char* const bytes = line.data();
    const std::size_t last = line.size() - (width + 2);
    std::uint32_t found = 0;
    for (std::size_t at = 0;; at += width) {
        const std::size_t step = std::min(at, last);
        const std::uint64_t seen = ~std::uint64_t{0} << ((at - step) * bits);
        found |= phrasesAtAll(line, finder.hits(bytes + step) & seen, step, bits);
        if (step == last) return found;
    }
}

#endif

#if defined(__x86_64__) && defined(__GNUC__)

// The nibble tables twice over, as the two 16-byte lanes of the wide sweep read them.
struct WideTables {
    alignas(32) std::array<std::array<std::uint8_t, 32>, 6> tables{};
    constexpr WideTables() {
        for (std::size_t t = 0; t < 6; ++t) {
            for (std::size_t i = 0; i < 32; ++i)
                tables[t][i] = nibbles.tables[t][i % 16];
        }
    }
};
constexpr WideTables wideTables;

// Finds the candidates of `width` positions at a time, reading width + 2 bytes: bit k of
// hits(bytes) is set when position k from `bytes` on is one.
struct WideFinder {
    static constexpr std::size_t width = 32;

    __attribute__((target("avx2"))) static __m256i table(std::size_t i) {
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(wideTables.tables[i].data()));
    }

    __attribute__((target("avx2"))) static __m256i bucketsOf(const char* bytes, __m256i low,
                                                             __m256i high) {
        const __m256i all = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i mask = _mm256_set1_epi8(15);
        const __m256i lows = _mm256_and_si256(all, mask);
        const __m256i highs = _mm256_and_si256(_mm256_srli_epi16(all, 4), mask);
        return _mm256_and_si256(_mm256_shuffle_epi8(low, lows), _mm256_shuffle_epi8(high, highs));
    }

    __attribute__((target("avx2"))) std::uint64_t hits(const char* bytes) const {
        const __m256i all =
            _mm256_and_si256(_mm256_and_si256(bucketsOf(bytes, table(0), table(1)),
                                              bucketsOf(bytes + 1, table(2), table(3))),
                             bucketsOf(bytes + 2, table(4), table(5)));
        return ~static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(all, _mm256_setzero_si256())));
    }
};

// The candidates of a line of at least width + 2 bytes are gathered 64 positions at a time
// without a branch per step, so that only the candidates themselves cost a decision. The last
// step of a line is read from the end of the line back; what it sees again is merged.
__attribute__((target("avx2"))) std::uint32_t sweep(std::string_view line,
                                                    const WideFinder& finder) {
    constexpr std::size_t width = WideFinder::width;
    const char* bytes = line.data();
    const std::size_t positions = line.size() - 2;  // where three bytes can begin
    const std::size_t lastStep = line.size() - (width + 2);
    std::uint32_t found = 0;
    for (std::size_t base = 0; base < positions; base += 64) {
        const std::size_t end = std::min(base + 64, positions);
        std::uint64_t mask = 0;
        for (std::size_t step = base; step < end; step += width) {
            const std::size_t at = std::min(step, lastStep);
            const std::uint64_t hits = finder.hits(bytes + at);
            mask |= at >= base ? hits << (at - base) : hits >> (base - at);
        }
        for (; mask != 0; mask &= mask - 1)
            found |=
                check::phrasesAt(line, base + static_cast<std::size_t>(std::countr_zero(mask)));
    }
    return found;
}

// Nearly every line of a log is 34 to 98 bytes long: two or three steps cover it, the last read
// from the end of the line back, with no loop to steer. Longer lines take the general sweep.
// Flattened, so that the sweep and the finder's steps are compiled inline for the processor.
__attribute__((target("avx2"), flatten)) std::uint32_t wideSweep(std::string_view line) {
    constexpr std::size_t width = WideFinder::width;
    if (line.size() > 3 * width + 2) return sweep(line, WideFinder());
    const WideFinder finder;
    const char* const bytes = line.data();
    const std::size_t last = line.size() - (width + 2);  // at most 2 * width
    using Mask = unsigned __int128;
    Mask mask = finder.hits(bytes);
    // The middle step is taken for every line, at the last step's place when that comes
    // sooner: a branch on the line's length would be missed for about every fourth line.
    const std::size_t middle = std::min(width, last);
    mask |= Mask{finder.hits(bytes + middle)} << middle;
    mask |= Mask{finder.hits(bytes + last)} << last;
    return phrasesAtAll(line, static_cast<std::uint64_t>(mask), 0) |
           phrasesAtAll(line, static_cast<std::uint64_t>(mask >> 64), 64);
}

#endif

}  // namespace

std::uint32_t eventsInLineWide(std::string_view line) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (line.size() >= WideFinder::width + 2 && processor().avx2) return wideSweep(line);
#endif
#if DAYTALLY_HAS_VECTOR16
    if (line.size() >= NarrowFinder::width + 2 && (processor().ssse3 || processor().neon))
        return narrowSweep(line);
#endif
    return eventsInLinePlain(line);
}

}  // namespace daytally::phrase_search
