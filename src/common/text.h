#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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

// The column of the first occurrence of each phrase (0 when absent), as findText gives them.
template <Literal... Phrases>
std::array<int, sizeof...(Phrases)> findTexts(std::string_view text) {
    return {findText(text, Phrases.bytes)...};
}

// True when the characters from column `column` equal phrase exactly.
bool phraseAt(std::string_view text, int column, std::string_view phrase);

// Error 5, for a cut that starts before column 1 or has a negative length.
[[noreturn]] void refuseCut();

// At most `length` characters from column `start`; error 5 for start < 1 or length < 0.
// Inline, as a call's fields are a dozen cuts.
inline std::string_view cutText(std::string_view text, long start, long length) {
    if (start < 1 || length < 0) refuseCut();
    const auto from = static_cast<std::size_t>(start - 1);
    if (from >= text.size()) return {};
    return text.substr(from, static_cast<std::size_t>(length));
}
inline std::string_view firstChars(std::string_view text, long length) {
    if (length < 0) refuseCut();
    return text.substr(0, static_cast<std::size_t>(length));
}
inline std::string_view lastChars(std::string_view text, long length) {
    if (length < 0) refuseCut();
    const auto n = static_cast<std::size_t>(length);
    return n >= text.size() ? text : text.substr(text.size() - n);
}

std::string upperCaseText(std::string_view text);
// Code page 437's capital of each byte: a-z and the accented small letters that have one.
constexpr std::array<unsigned char, 256> makeUpperCaseTable() {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<unsigned char>(c - 'a' + 'A');
    table[129] = 154;
    table[130] = 144;
    table[132] = 142;
    table[134] = 143;
    table[135] = 128;
    table[148] = 153;
    table[164] = 165;
    return table;
}
inline constexpr auto upperCaseTable = makeUpperCaseTable();

// Inline, as a call's new-user marker is compared a byte at a time.
inline unsigned char upperCaseByte(unsigned char byte) {
    return upperCaseTable[byte];
}

// One blank (or "-") followed by the decimal digits.
std::string numberText(long long number);

// Blanks put on both sides until the text is at least `width` long, then cut to `width`:
// an even gap leaves one blank more on the left.
std::string centreText(std::string_view text, std::size_t width);
// The blanks of centreText around a text that takes `columns` columns, no more than `width`, on
// the screen.
std::string padCentred(std::string_view text, std::size_t columns, std::size_t width);

// Blanks appended until the text is `length` long; a longer text stays whole.
std::string padRight(std::string_view text, std::size_t length);

// A text as a terminal or a mail may show it: control characters and bytes above 126 as \xNN,
// so that a name chosen by someone else cannot send the terminal its own commands.
std::string shownText(std::string_view text);

}  // namespace daytally
