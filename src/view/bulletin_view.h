#pragma once

#include <string>
#include <string_view>
#include <vector>

// The picture a caller sees when the BBS shows a display file, for the terminal and the web.
namespace daytally {

// Colours of the PC text palette, 0-15 each, as a colour code "@XY@" sets them.
struct ViewColours {
    int foreground = 7;
    int background = 0;
    bool operator==(const ViewColours&) const = default;
};

// What the BBS does with a display file, one step at a time.
struct ViewStep {
    enum class Kind { Glyph, LineEnd, Clear, Pause };
    Kind kind = Kind::Glyph;
    char32_t glyph = U' ';     // Glyph only
    unsigned char byte = ' ';  // Glyph only: the code page 437 byte that shows it
    ViewColours colours;       // Glyph: its colours; Clear: the colours the screen is cleared in
    bool operator==(const ViewStep&) const = default;
};

// The caller's screen is this wide; longer lines continue on the next row.
inline constexpr int viewColumns = 80;

// Reads the display codes of a display file: colour codes, "@CLS@", "@PAUSE@"; every other
// byte, an unknown "@...@" included, is a code page 437 glyph. Lines end at CR (an LF after it
// is skipped) or at a lone LF; byte 26 ends the file.
std::vector<ViewStep> playDisplayFile(std::string_view bytes);

// ANSI terminal text (SGR colours, UTF-8 glyphs), one piece before each pause and one after
// the last; joined, they are the whole picture for output that is no terminal.
std::vector<std::string> renderAnsi(const std::vector<ViewStep>& steps);

// What an ANSI art file's SAUCE record says of its picture (code page 437 texts).
struct SauceInfo {
    std::string title;   // the first 35 bytes are kept
    std::string author;  // the first 20 bytes are kept
    std::string date;    // CCYYMMDD
};

// The same picture as an ANSI art file (.ANS) for BBS software: code page 437 bytes, SGR
// colours in the way of ANSI art (bold for a bright foreground, blink for a bright background,
// shown bright by the record's iCE colour flag), CR LF line ends, pauses left out; then the
// end-of-file byte 26 and a 128-byte SAUCE record.
std::string renderAnsiArt(const std::vector<ViewStep>& steps, const SauceInfo& sauce);

// A standalone HTML page of what stands on the screen after the last clear: an 80-column
// block in the 16 PC colours.
std::string renderHtml(const std::vector<ViewStep>& steps, std::string_view title);

}  // namespace daytally
