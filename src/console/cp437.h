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

// The code page 437 byte of a character, by the glyphs above: a character below 128 is its own
// byte; above, only glyphs of bytes 128 to 255 count, so that no control byte is made. Nothing
// where code page 437 has no glyph for it.
std::optional<unsigned char> cp437ByteOf(char32_t character);
// The character that a text in UTF-8 is, where it is exactly one valid character.
std::optional<char32_t> utf8Character(std::string_view text);

// Stands for a character that code page 437 has no glyph for.
constexpr char missingGlyph = '?';

// A text written in UTF-8 (a name typed in a Linux editor) in code page 437, character by
// character: each its byte by cp437ByteOf, a character without one as missingGlyph. A text
// that is no valid UTF-8 stays as it is: it may well be code page 437 already.
std::string cp437FromUtf8(std::string_view text);
// The first character of a text in valid UTF-8 that has no glyph of a printable byte, which
// cp437FromUtf8 turns into missingGlyph; nothing where every character has one or the text
// is no valid UTF-8 (and so taken as code page 437 already).
std::optional<char32_t> firstWithoutGlyph(std::string_view text);

// The terminal colour number (ANSI order) of a PC colour 0-7 (DOS order: blue is 1, red 4).
int ansiColour(int dosColour);
// The 16 PC text colours as #rrggbb.
const char* htmlColour(int dosColour);

}  // namespace daytally
