/*
 * Builds the 128-byte record that closes an ANSI art file, and reads a bulletin's name and SysOp
 * out of its text. The record is appended field by field, so the order of the calls is its layout.
 * The reading side works on views into the file's bytes, from line to frame or label to trimmed
 * name, and copies the text when it returns a result. A line that is not of the expected form
 * gives an empty text and no error.
 */
#include "view/bulletin_view_sauce.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include "console/cp437.h"

namespace daytally {

namespace {

// Flags: iCE colours, since a bright background means bright and never blink; letter spacing
// of 8 pixels; the legacy aspect ratio of the PC text screen.
constexpr unsigned char iceColours = 0x01;
constexpr unsigned char eightPixelLetters = 0x01 << 1;
constexpr unsigned char legacyAspect = 0x01 << 3;

// A text field cut or padded to its width.
void field(std::string& out, std::string_view text, std::size_t width, char pad) {
    // Once the text is cut, `width - text.size()` cannot fall below zero, so exactly `width` bytes
    // are added.
    text = text.substr(0, width);
    out += text;
    out.append(width - text.size(), pad);
}

// Appends the value in as many bytes as Number has, lowest byte first: 80 as a 16-bit number
// becomes the bytes 0x50 0x00.
template <typename Number>
void number(std::string& out, std::uint64_t value) {
    // A value too large is held at the type's maximum. 70000 rows are written as 65535 and do not
    // wrap round to 4464.
    const auto fitted = std::min<std::uint64_t>(value, std::numeric_limits<Number>::max());
    for (std::size_t i = 0; i < sizeof(Number); ++i)
        out += static_cast<char>((fitted >> (8 * i)) & 0xff);
}

// Takes off spaces alone, not tabs. A text of nothing but spaces is caught first, as it has no
// last character to measure to.
std::string_view trimmed(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// Line `n` (from 1) of a display file, read as the BBS reads it; empty past the last line.
std::string_view fileLine(std::string_view bytes, int n) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    for (int line = 1;; ++line) {
        const auto end = bytes.find_first_of("\r\n");
        // On a last line without a line end, `end` is npos and the view runs to the end of the
        // bytes.
        if (line == n) return bytes.substr(0, end);
        if (end == std::string_view::npos) return {};
        const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        bytes.remove_prefix(end + (crLf ? 2 : 1));
    }
}

bool isColourCode(std::string_view text) {
    // The length is tested before any character is read, and the casts keep bytes above 0x7f
    // within what isxdigit accepts.
    return text.size() >= 4 && text[0] == '@' && text[3] == '@' &&
           std::isxdigit(static_cast<unsigned char>(text[1])) &&
           std::isxdigit(static_cast<unsigned char>(text[2]));
}

// The text inside the frame "│░░░ name ░░░│".
std::string_view framedTitle(std::string_view line) {
    constexpr char side = '\xb3', shade = '\xb0';
    if (line.size() < 4 || line.front() != side || line.back() != side) return {};
    line = line.substr(1, line.size() - 2);
    const auto start = line.find_first_not_of(shade);
    const auto end = line.find_last_not_of(shade);
    // Shade must stand on both sides of the name, and a line of shade alone has no name. With the
    // sides removed, shade, " AB ", shade gives start 1 and end 4, which is trimmed to "AB".
    if (start == 0 || start == std::string_view::npos || end + 1 == line.size()) return {};
    return trimmed(line.substr(start, end - start + 1));
}

std::string_view sysopName(std::string_view line) {
    // Several colour codes may stand in a row before the label; each is four bytes long.
    while (isColourCode(line))
        line.remove_prefix(4);
    constexpr std::string_view label = "Your SysOp:";
    line = trimmed(line);
    if (!line.starts_with(label)) return {};
    return trimmed(line.substr(label.size()));
}

}  // namespace

// The fields add up to sauceSize: 7 + 35 + 20 + 20 + 8 + 4 + 1 + 1 + 4 × 2 + 1 + 1 + 22 = 128. A
// change to one width moves every field after it.
std::string sauceRecord(const SauceInfo& sauce, std::size_t fileSize, int rows) {
    std::string record = "SAUCE00";
    field(record, sauce.title, 35, ' ');
    field(record, sauce.author, 20, ' ');
    field(record, "", 20, ' ');  // group
    field(record, sauce.date, 8, ' ');
    number<std::uint32_t>(record, fileSize);
    record += '\x01';  // a character picture
    record += '\x01';  // in ANSI
    number<std::uint16_t>(record, viewColumns);
    // A negative count would turn into a huge unsigned value and be written as 65535, so it is
    // raised to 0 first.
    number<std::uint16_t>(record, static_cast<std::uint64_t>(std::max(rows, 0)));
    number<std::uint16_t>(record, 0);
    number<std::uint16_t>(record, 0);
    record += '\0';  // no comment lines
    // The three flags together give 1 + 2 + 8 = 11.
    record += static_cast<char>(iceColours | eightPixelLetters | legacyAspect);
    field(record, "IBM VGA", 22, '\0');
    return record;
}

std::string sauceDate(const Clock& clock) {
    const std::string today = clock.today();  // MM-DD-YYYY
    // "12-21-1992" becomes "1992" + "12" + "21", which is "19921221".
    return today.substr(6, 4) + today.substr(0, 2) + today.substr(3, 2);
}

SauceInfo bulletinCredits(std::string_view bytes) {
    return {std::string(framedTitle(fileLine(bytes, 2))),
            std::string(sysopName(fileLine(bytes, 4))), ""};
}

std::string pageTitle(std::string_view bytes, std::string_view fileName) {
    const std::string_view name = framedTitle(fileLine(bytes, 2));
    if (name.empty()) return std::string(fileName);
    std::string title;
    // The name is still in code page 437, so each byte is turned into its glyph and then into
    // UTF-8; `fileName` above is returned unchanged.
    for (const char byte : name)
        appendUtf8(title, cp437Glyph(static_cast<unsigned char>(byte)));
    return title;
}

}  // namespace daytally
