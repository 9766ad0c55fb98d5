#include <algorithm>
#include <bit>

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
struct NibbleTables {
    std::array<std::array<std::uint8_t, 16>, 6> tables{};  // low, high for bytes 0, 1, 2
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

// The same tables twice over, as the 32-byte lanes of the wide sweep read them.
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

struct NarrowFinder {
    static constexpr std::size_t width = 16;
    __m128i t[6];

    __attribute__((target("ssse3"))) NarrowFinder() {
        for (std::size_t i = 0; i < 6; ++i)
            t[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(nibbles.tables[i].data()));
    }

    __attribute__((target("ssse3"))) static __m128i bucketsOf(const char* bytes, __m128i low,
                                                              __m128i high) {
        const __m128i all = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const __m128i mask = _mm_set1_epi8(15);
        const __m128i lows = _mm_and_si128(all, mask);
        const __m128i highs = _mm_and_si128(_mm_srli_epi16(all, 4), mask);
        return _mm_and_si128(_mm_shuffle_epi8(low, lows), _mm_shuffle_epi8(high, highs));
    }

    __attribute__((target("ssse3"))) std::uint64_t hits(const char* bytes) const {
        const __m128i all = _mm_and_si128(
            _mm_and_si128(bucketsOf(bytes, t[0], t[1]), bucketsOf(bytes + 1, t[2], t[3])),
            bucketsOf(bytes + 2, t[4], t[5]));
        return static_cast<std::uint64_t>(
            ~_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_setzero_si128())) & 0xFFFF);
    }
};

// The candidates of a line of at least width + 2 bytes are gathered 64 positions at a time
// without a branch per step, so that only the candidates themselves cost a decision. The last
// step of a line is read from the end of the line back; what it sees again is merged.
template <typename Finder>
std::uint32_t sweep(std::string_view line, const Finder& finder) {
    constexpr std::size_t width = Finder::width;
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

__attribute__((target("ssse3"), flatten)) std::uint32_t narrowSweep(std::string_view line) {
    return sweep(line, NarrowFinder());
}

}  // namespace

// The processor is asked before any of its newer instructions can run.
std::uint32_t eventsInLineWide(std::string_view line) {
    if (line.size() < WideFinder::width + 2 || !wideSearchAvailable())
        return eventsInLineNarrow(line);
    return wideSweep(line);
}

std::uint32_t eventsInLineNarrow(std::string_view line) {
    if (line.size() < NarrowFinder::width + 2 || !narrowSearchAvailable())
        return eventsInLinePlain(line);
    return narrowSweep(line);
}

namespace {
// Asked once as the program starts, rather than behind a guard on every line.
const bool wideAvailable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
}  // namespace

bool wideSearchAvailable() {
    return wideAvailable;
}

bool narrowSearchAvailable() {
    static const bool available = __builtin_cpu_supports("ssse3");
    return available;
}

#else

bool wideSearchAvailable() {
    return false;
}

bool narrowSearchAvailable() {
    return false;
}

std::uint32_t eventsInLineWide(std::string_view line) {
    return eventsInLinePlain(line);
}

std::uint32_t eventsInLineNarrow(std::string_view line) {
    return eventsInLinePlain(line);
}

#endif

}  // namespace daytally::phrase_search
