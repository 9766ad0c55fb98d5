#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Texts are bytes in code page 437; positions count from 1.
namespace daytally {

// Column where the first occurrence of phrase begins, or 0 when absent.
int findText(std::string_view text, std::string_view phrase);

// The same for a phrase written into the program: compared inline, as the caller lines ask
// several of these of every call.
template <std::size_t N>
int findText(std::string_view text, const char (&phrase)[N]) {
    constexpr std::size_t n = N - 1;
    static_assert(n > 0);
    if (text.size() < n) return 0;
    const char* const begin = text.data();
    const char* const last = begin + (text.size() - n);
    for (const char* at = begin; at <= last; ++at) {
        at = static_cast<const char*>(
            std::memchr(at, phrase[0], static_cast<std::size_t>(last - at) + 1));
        if (at == nullptr) return 0;
        if (std::memcmp(at + 1, phrase + 1, n - 1) == 0) return static_cast<int>(at - begin) + 1;
    }
    return 0;
}

// A phrase written into the program, as a template argument.
template <std::size_t N>
struct Literal {
    static constexpr std::size_t size = N - 1;
    char bytes[N];
    constexpr Literal(const char (&text)[N]) {  // NOLINT: implicit, as template arguments are
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = text[i];
    }
};

#if defined(__SSE2__)
namespace text_detail {
// Looks for the phrase at the positions `base` + i for the bits i of `valid`, where the 16 bytes
// `chunk` stand, unless it has been found already.
template <Literal Phrase>
inline void lookFor(__m128i chunk, std::uint32_t valid, std::string_view text, std::size_t base,
                    int& found, int& pending) {
    static_assert(Phrase.size > 0);
    if (found != 0) return;
    auto starts = static_cast<std::uint32_t>(
                      _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(Phrase.bytes[0])))) &
                  valid;
    for (; starts != 0; starts &= starts - 1) {
        const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(starts));
        if (text.size() - at < Phrase.size) return;
        if (Phrase.size == 1 ||
            std::memcmp(text.data() + at + 1, Phrase.bytes + 1, Phrase.size - 1) == 0) {
            found = static_cast<int>(at) + 1;
            --pending;
            return;
        }
    }
}

// Bit i set where byte i of a text of 16 to 64 bytes is the phrase's first byte; the text
// stands in four loads at `at` 0 and the three offsets, the last ones overlapping.
template <Literal Phrase>
inline std::uint64_t startsIn(const __m128i (&chunks)[4], const std::array<std::size_t, 4>& at) {
    const __m128i first = _mm_set1_epi8(Phrase.bytes[0]);
    std::uint64_t starts = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        starts |= std::uint64_t{static_cast<std::uint32_t>(
                      _mm_movemask_epi8(_mm_cmpeq_epi8(chunks[k], first)))}
                  << at[k];
    }
    return starts;
}

// The first of the places `starts` where the whole phrase stands, as a column, or 0.
template <Literal Phrase>
inline int firstWhole(std::uint64_t starts, std::string_view text) {
    for (; starts != 0; starts &= starts - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(starts));
        if (text.size() - at < Phrase.size) return 0;
        if (Phrase.size == 1 ||
            std::memcmp(text.data() + at + 1, Phrase.bytes + 1, Phrase.size - 1) == 0) {
            return static_cast<int>(at) + 1;
        }
    }
    return 0;
}
}  // namespace text_detail
#endif

// The column of the first occurrence of each phrase (0 when absent), as findText gives them,
// from one pass over the text without a call: each 16 bytes are loaded once and compared with
// the first byte of every phrase not yet found. For the short lines of a log, where a call to
// the library's search costs more than the search itself.
template <Literal... Phrases>
std::array<int, sizeof...(Phrases)> findTexts(std::string_view text) {
    std::array<int, sizeof...(Phrases)> found{};
#if defined(__SSE2__)
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    if (size >= 16 && size <= 64) {
        // Most lines of a log: the places of every phrase's first byte at once, with no
        // branch but on the places themselves.
        const std::size_t last = size - 16;
        const std::array<std::size_t, 4> at = {0, std::min<std::size_t>(16, last),
                                               std::min<std::size_t>(32, last), last};
        __m128i chunks[4];
        for (std::size_t k = 0; k < 4; ++k)
            chunks[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at[k]));
        std::size_t i = 0;
        ((found[i] =
              text_detail::firstWhole<Phrases>(text_detail::startsIn<Phrases>(chunks, at), text),
          ++i),
         ...);
        return found;
    }
    int pending = static_cast<int>(sizeof...(Phrases));
    for (std::size_t base = 0; base < size && pending > 0; base += 16) {
        std::size_t at = base;  // where the 16 bytes loaded begin
        std::uint32_t valid = 0xFFFF;
        __m128i chunk;
        if (size - base >= 16) {
            chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + base));
        } else if (size >= 16) {
            // The last 16 bytes, of which those before `base` have been looked at.
            at = size - 16;
            chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            valid = 0xFFFFU & ~((1U << (base - at)) - 1);
        } else {
            // A text shorter than 16 bytes, copied so that nothing past it is read.
            alignas(16) char all[16] = {};
            std::memcpy(all, bytes, size);
            chunk = _mm_load_si128(reinterpret_cast<const __m128i*>(all));
            valid = (1U << size) - 1;
        }
        std::size_t i = 0;
        ((text_detail::lookFor<Phrases>(chunk, valid, text, at, found[i], pending), ++i), ...);
    }
#else
    std::size_t i = 0;
    ((found[i] = findText(text, Phrases.bytes), ++i), ...);
#endif
    return found;
}

// True when the characters from column `column` equal phrase exactly.
bool phraseAt(std::string_view text, int column, std::string_view phrase);

// At most `length` characters from column `start`; error 5 for start < 1 or length < 0.
std::string_view cutText(std::string_view text, long start, long length);
std::string_view firstChars(std::string_view text, long length);
std::string_view lastChars(std::string_view text, long length);

std::string upperCaseText(std::string_view text);
unsigned char upperCaseByte(unsigned char byte);

// One blank (or "-") followed by the decimal digits.
std::string numberText(long long number);

// Blanks put on both sides until the text is at least `width` long, then cut to `width`:
// an even gap leaves one blank more on the left.
std::string centreText(std::string_view text, std::size_t width);

// Blanks appended until the text is `length` long; a longer text stays whole.
std::string padRight(std::string_view text, std::size_t length);

}  // namespace daytally
