/*
 * Turns the screen into UTF-8 text in two passes: the first finds the last row to write, the
 * second trims and converts each row up to it.
 */
#include "console/plain_output.h"

#include "console/cp437.h"

namespace daytally {

namespace {
bool blank(unsigned char byte) {
    return cp437Glyph(byte) == U' ';
}
}  // namespace

std::string screenAsText(const Screen& screen) {
    // Stays 0 on a blank screen, which gives an empty string; blank rows above the last used one
    // become empty lines.
    int lastRow = 0;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (const char c : screen.rowBytes(row)) {
            if (!blank(static_cast<unsigned char>(c))) lastRow = row;
        }
    }
    std::string out;
    for (int row = 1; row <= lastRow; ++row) {
        const auto bytes = screen.rowBytes(row);
        std::size_t length = bytes.size();
        while (length > 0 && blank(static_cast<unsigned char>(bytes[length - 1])))
            --length;
        for (std::size_t i = 0; i < length; ++i) {
            appendUtf8(out, cp437Glyph(static_cast<unsigned char>(bytes[i])));
        }
        out += '\n';
    }
    return out;
}

}  // namespace daytally
