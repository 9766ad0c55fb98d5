#pragma once

namespace daytally {

// The letter that stands for a line, corner or shade character in a terminal's own
// line-drawing set (terminfo's acsc: 'q' a horizontal line, 'l' the upper left corner ...),
// for a locale that cannot show the character itself. Double lines get their single forms,
// which the set has; 0 for a character it has no stand-in for.
char lineDrawingLetter(char32_t glyph);

}  // namespace daytally
