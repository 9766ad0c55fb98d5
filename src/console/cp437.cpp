/*
 * Converts between code page 437 and Unicode, and DOS colour numbers to ANSI and HTML ones. The
 * table `glyphs` serves both directions: cp437Glyph indexes it by byte, and highByteOf searches
 * its upper half for the way back. UTF-8 is read through nextCodePoint, which checks a character
 * and steps past it in one go. cp437FromUtf8 checks the whole text before it converts any of it,
 * so a text is either converted throughout or returned as it came.
 */
#include "console/cp437.h"

#include <optional>

namespace daytally {

namespace {
// An entry's place is its byte, so the order must stay as it is: place 65 holds U+0041.
constexpr std::array<char32_t, 256> glyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};
}  // namespace

char32_t cp437Glyph(unsigned char byte) {
    return glyphs[byte];
}

// Writes one to three bytes, which reaches U+FFFF and so covers each entry of `glyphs`. U+2588
// becomes E2 96 88.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string glyphUtf8(unsigned char byte) {
    std::string out;
    appendUtf8(out, cp437Glyph(byte));
    return out;
}

namespace {

// The byte 128 to 255 whose glyph is `c`, or 0 where none is.
unsigned char highByteOf(char32_t c) {
    // Starts at 128 because cp437ByteOf answers for ASCII itself; that also leaves 0 free to mean
    // none. The pictures of the control bytes, such as U+263A, are therefore not found.
    for (unsigned byte = 128; byte < 256; ++byte) {
        if (glyphs[byte] == c) return static_cast<unsigned char>(byte);
    }
    return 0;
}

// The next character of UTF-8 text at `at`, moving past it; nothing where the bytes are no
// valid UTF-8 (a stray or missing continuation, an overlong form, a surrogate, past U+10FFFF).
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
    // Needs `at` inside the text. `at` moves only on success, so after a failure it still points
    // at the character that was refused.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    char32_t c;
    char32_t least;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // `least` is the smallest character that needs this length; a smaller result is an
        // overlong form. Leads C0 and C1 could begin nothing else, so they are refused outright.
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    at += length;
    return c;
}

}  // namespace

std::optional<unsigned char> cp437ByteOf(char32_t c) {
    if (c < 0x80) return static_cast<unsigned char>(c);
    const unsigned char byte = highByteOf(c);
    if (byte == 0) return std::nullopt;
    return byte;
}

std::optional<char32_t> utf8Character(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::size_t at = 0;
    const auto c = nextCodePoint(text, at);
    // Bytes left over mean more than one character, which is refused like invalid text.
    if (!c || at != text.size()) return std::nullopt;
    return c;
}

namespace {

bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (!nextCodePoint(text, at)) return false;
    }
    return true;
}

}  // namespace

std::string cp437FromUtf8(std::string_view text) {
    // Bytes that are no valid UTF-8 are taken to be in the code page already: a lone byte 129
    // stays, while C3 A9 is converted to byte 130.
    if (!isUtf8(text)) return std::string(text);
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // The result can be used unchecked since isUtf8 has walked the same bytes in the same
        // steps.
        const auto byte = cp437ByteOf(*nextCodePoint(text, at));
        converted += byte ? static_cast<char>(*byte) : missingGlyph;
    }
    return converted;
}

std::optional<char32_t> firstWithoutGlyph(std::string_view text) {
    std::optional<char32_t> missing;
    for (std::size_t at = 0; at < text.size();) {
        const auto c = nextCodePoint(text, at);
        if (!c) return std::nullopt;
        // The walk goes on after the first find, because an invalid byte further along still makes
        // the answer nothing.
        if (!missing && !cp437ByteOf(*c)) missing = c;
    }
    return missing;
}

int ansiColour(int dosColour) {
    // DOS has blue in bit 0 and red in bit 2, ANSI the reverse, so the two bits change places: 1
    // becomes 4 and 6 becomes 3. The mask drops the brightness bit, so 12 gives 1, as 4 does.
    static constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[dosColour & 7];
}

const char* htmlColour(int dosColour) {
    static constexpr const char* palette[16] = {
        "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
        "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
    // Four bits are kept here, so bright colours have entries of their own: 4 is #aa0000 and 12 is
    // #ff5555.
    return palette[dosColour & 15];
}

}  // namespace daytally
