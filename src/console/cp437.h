#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace daytally {

// The Unicode glyph of each code page 437 byte, as the PC text screen draws it.
char32_t cp437Glyph(unsigned char byte);
void appendUtf8(std::string& out, char32_t codePoint);
// The glyph of a byte as UTF-8.
std::string glyphUtf8(unsigned char byte);

// A text written in UTF-8 (a name typed in a Linux editor) in code page 437, by the glyphs
// above: where the text is valid UTF-8 and every character of it has a glyph of a printable
// byte (32 to 126, 128 to 255), its bytes in code page 437; otherwise the text as it is, which
// may well be code page 437 already. No control byte is ever made.
std::string cp437FromUtf8(std::string_view text);
// The first character of a text in valid UTF-8 that has no glyph of a printable byte, which
// keeps cp437FromUtf8 from converting it; nothing where every character has one or the text
// is no valid UTF-8 (and so taken as code page 437 already).
std::optional<char32_t> firstWithoutGlyph(std::string_view text);

// The terminal colour number (ANSI order) of a PC colour 0-7 (DOS order: blue is 1, red 4).
int ansiColour(int dosColour);
// The 16 PC text colours as #rrggbb.
const char* htmlColour(int dosColour);

}  // namespace daytally
