/*
 * Finds, compares, pads and recodes byte strings. The functions share no state: each works on its
 * arguments alone and returns a new value, and one byte counts as one column. centreText cuts what
 * is too wide and leaves the rest to padCentred, which takes the column count from its caller.
 */
#include "common/text.h"

#include <array>
#include <charconv>
#include <cstring>

#include "common/run_error.h"

namespace daytally {

// The first byte of the phrase is looked for with memchr, which is far quicker over a line
// than trying every position in turn.
int findText(std::string_view text, std::string_view phrase) {
    const std::size_t n = phrase.size();
    // An empty phrase counts as found at column 1; leaving here also keeps n - 1 below from
    // wrapping.
    if (n == 0) return 1;
    if (n > text.size()) return 0;
    const char* const begin = text.data();
    const char* const last = begin + (text.size() - n);  // the last place it can begin
    for (const char* at = begin; at <= last; ++at) {
        // The + 1 lets memchr look at `last` itself: for "ab" in "xab" it may search two bytes.
        // After a mismatch the loop goes on one byte behind the failed place.
        at = static_cast<const char*>(
            std::memchr(at, phrase[0], static_cast<std::size_t>(last - at) + 1));
        if (at == nullptr) return 0;
        if (std::memcmp(at + 1, phrase.data() + 1, n - 1) == 0)
            return static_cast<int>(at - begin) + 1;
    }
    return 0;
}

bool phraseAt(std::string_view text, int column, std::string_view phrase) {
    const auto from = static_cast<std::size_t>(column - 1);
    return text.size() >= from + phrase.size() && text.compare(from, phrase.size(), phrase) == 0;
}

void refuseCut() {
    throw RunError{error::illegalArgument};
}

std::string upperCaseText(std::string_view text) {
    std::string result(text);
    for (auto& c : result)
        c = static_cast<char>(upperCaseTable[static_cast<unsigned char>(c)]);
    return result;
}

std::string numberText(long long number) {
    std::array<char, 24> digits{};
    // Negated as unsigned, since the smallest long long has no positive counterpart of its own
    // type.
    const unsigned long long magnitude =
        number < 0 ? 0ULL - static_cast<unsigned long long>(number) : number;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr;
    std::string result(1, number < 0 ? '-' : ' ');
    result.append(digits.data(), end);
    return result;
}

std::string centreText(std::string_view text, std::size_t width) {
    if (text.size() >= width) return std::string(text.substr(0, width));
    return padCentred(text, text.size(), width);
}

std::string padCentred(std::string_view text, std::size_t columns, std::size_t width) {
    const std::size_t gap = width - columns;
    // An odd gap puts its extra blank on the left: 5 splits into 3 and 2, while 4 splits into 2
    // and 2.
    const std::size_t left = (gap + 1) / 2;
    std::string result(left, ' ');
    result.append(text);
    result.append(gap - left, ' ');
    return result;
}

std::string padRight(std::string_view text, std::size_t length) {
    std::string result(text);
    if (result.size() < length) result.append(length - result.size(), ' ');
    return result;
}

std::string shownText(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 126) {
            out += c;
            continue;
        }
        out += "\\x";
        // High half first: byte 155 gives 9 and 11, written \x9B.
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

}  // namespace daytally
