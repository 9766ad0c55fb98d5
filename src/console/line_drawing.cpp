/*
 * Finds the letter a terminal's alternate character set uses for a glyph, by a linear search of a
 * fixed table.
 */
#include "console/line_drawing.h"

namespace daytally {

namespace {

struct Stand {
    char32_t glyph;
    char letter;
};

// Glyphs may share a letter, as U'┌' and U'╔' both give 'l', but each glyph stands here once, so
// the order of entries does not matter.
constexpr Stand stands[] = {
    {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'┌', 'l'}, {U'╒', 'l'}, {U'╓', 'l'},
    {U'╔', 'l'}, {U'┐', 'k'}, {U'╕', 'k'}, {U'╖', 'k'}, {U'╗', 'k'}, {U'└', 'm'}, {U'╘', 'm'},
    {U'╙', 'm'}, {U'╚', 'm'}, {U'┘', 'j'}, {U'╛', 'j'}, {U'╜', 'j'}, {U'╝', 'j'}, {U'├', 't'},
    {U'╞', 't'}, {U'╟', 't'}, {U'╠', 't'}, {U'┤', 'u'}, {U'╡', 'u'}, {U'╢', 'u'}, {U'╣', 'u'},
    {U'┬', 'w'}, {U'╤', 'w'}, {U'╥', 'w'}, {U'╦', 'w'}, {U'┴', 'v'}, {U'╧', 'v'}, {U'╨', 'v'},
    {U'╩', 'v'}, {U'┼', 'n'}, {U'╪', 'n'}, {U'╫', 'n'}, {U'╬', 'n'}, {U'░', 'a'}, {U'▒', 'a'},
    {U'▓', 'a'}, {U'█', '0'}, {U'°', 'f'}, {U'±', 'g'}, {U'·', '~'}, {U'∙', '~'}, {U'≤', 'y'},
    {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'},
};

}  // namespace

char lineDrawingLetter(char32_t glyph) {
    for (const Stand& stand : stands) {
        if (stand.glyph == glyph) return stand.letter;
    }
    // Terminal::setUp shows '?' for a glyph that gets 0.
    return 0;
}

}  // namespace daytally
