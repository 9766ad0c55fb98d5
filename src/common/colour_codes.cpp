/*
 * Measures and centres text by the columns it shows, stepping over the four characters of a colour
 * code. The search, the width and the cut share one test for a code, so they agree on what is
 * visible; an "@" that begins no code takes a column like any other character.
 */
#include "common/colour_codes.h"

#include "common/text.h"

namespace daytally {

namespace {

constexpr std::size_t codeLength = 4;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool isColourCodeAt(std::string_view text, std::size_t at) {
    // The length test comes first, so the reads up to at + 3 stay inside the text.
    return at + codeLength <= text.size() && text[at] == '@' && isHexDigit(text[at + 1]) &&
           isHexDigit(text[at + 2]) && text[at + 3] == '@';
}

bool holdsColourCode(std::string_view text) {
    for (auto at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
        if (isColourCodeAt(text, at)) return true;
    }
    return false;
}

std::size_t visibleWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (isColourCodeAt(text, at)) {
            at += codeLength;
        } else {
            ++width;
            ++at;
        }
    }
    return width;
}

std::string centreVisible(std::string_view text, std::size_t width) {
    if (!holdsColourCode(text)) return centreText(text, width);
    const std::size_t visible = visibleWidth(text);
    if (visible <= width) return padCentred(text, visible, width);
    // Cut right after the `width`th visible character.
    std::size_t shown = 0;
    std::size_t at = 0;
    // More than `width` visible characters are known to follow, so the loop stops before the text
    // ends: "@1F@ABC" with width 2 stops at 6 and gives "@1F@AB".
    while (shown < width) {
        if (isColourCodeAt(text, at)) {
            at += codeLength;
        } else {
            ++shown;
            ++at;
        }
    }
    return std::string(text.substr(0, at));
}

}  // namespace daytally
