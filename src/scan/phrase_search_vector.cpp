#include <algorithm>
#include <bit>

#include "common/processor.h"
#include "scan/phrase_check.h"
#include "scan/phrase_search.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace daytally::phrase_search {

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

// For each of an anchor's three bytes, the buckets that its low and its high half allow. A
// position where some bucket is allowed by all six halves of its three bytes is a candidate,
// which the exact check then decides.
// Each table twice over, as the two 16-byte lanes of the wide sweep read them.
struct WideTables {
    alignas(32) std::array<std::array<std::uint8_t, 32>, 6> tables{};  // low, high for bytes 0-2
    constexpr WideTables() {
        for (const Anchor& anchor : anchors) {
            const auto bit = static_cast<std::uint8_t>(1U << anchor.bucket);
            for (std::size_t i = 0; i < 3; ++i) {
                const auto byte = static_cast<unsigned char>(anchor.bytes[i]);
                for (std::size_t lane : {0U, 16U}) {
                    tables[2 * i][lane + (byte & 15U)] |= bit;
                    tables[2 * i + 1][lane + (byte >> 4U)] |= bit;
                }
            }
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

// The phrases at the candidates of `mask` (bit k: position `from` + k).
inline std::uint32_t phrasesAtAll(std::string_view line, std::uint64_t mask, std::size_t from) {
    std::uint32_t found = 0;
    for (; mask != 0; mask &= mask - 1)
        found |= check::phrasesAt(line, from + static_cast<std::size_t>(std::countr_zero(mask)));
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

}  // namespace

std::uint32_t eventsInLineWide(std::string_view line) {
    if (line.size() < WideFinder::width + 2 || !processor().avx2) return eventsInLinePlain(line);
    return wideSweep(line);
}

#else

std::uint32_t eventsInLineWide(std::string_view line) {
    return eventsInLinePlain(line);
}

#endif

}  // namespace daytally::phrase_search
