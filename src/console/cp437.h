#pragma once

#include <array>
#include <string>

namespace daytally {

// The Unicode glyph of each code page 437 byte, as the PC text screen draws it.
char32_t cp437Glyph(unsigned char byte);
void appendUtf8(std::string& out, char32_t codePoint);
// The glyph of a byte as UTF-8.
std::string glyphUtf8(unsigned char byte);

// The terminal colour number (ANSI order) of a PC colour 0-7 (DOS order: blue is 1, red 4).
int ansiColour(int dosColour);
// The 16 PC text colours as #rrggbb.
const char* htmlColour(int dosColour);

}  // namespace daytally
