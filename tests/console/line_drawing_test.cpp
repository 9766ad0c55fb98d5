/*
 * Checks that lineDrawingLetter gives a letter for the line and shade glyphs of code page 437 and
 * 0 for glyphs without one. Bytes pass through cp437Glyph first, so both tests rely on that table
 * too.
 */
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/line_drawing.h"

namespace daytally {
namespace {

// Every line, corner and shade of code page 437 has a stand-in in the terminal's set.
TEST(LineDrawing, EveryBoxCharacterOfTheCodePageHasALetter) {
    // An int, because an unsigned char would wrap from 255 to 0 and never end the loop.
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = cp437Glyph(static_cast<unsigned char>(byte));
        const bool line = glyph >= U'\u2500' && glyph <= U'\u256C';
        const bool shade = glyph == U'░' || glyph == U'▒' || glyph == U'▓' || glyph == U'█';
        if (line || shade) {
            EXPECT_NE(lineDrawingLetter(glyph), 0) << "byte " << byte;
        }
    }
}

TEST(LineDrawing, LettersOfTheSet) {
    struct Case {
        unsigned char byte;
        char letter;
    };
    // Double lines share the letters of single ones: 0xCD and 0xC4 both give 'q'.
    const Case cases[] = {
        {0xC4, 'q'}, {0xB3, 'x'}, {0xDA, 'l'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xD9, 'j'},
        {0xCD, 'q'}, {0xBA, 'x'}, {0xC9, 'l'}, {0xBB, 'k'}, {0xC8, 'm'}, {0xBC, 'j'},
        {0xC5, 'n'}, {0xB0, 'a'}, {0xDB, '0'}, {'A', 0},    {'/', 0},    {0xDC, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineDrawingLetter(cp437Glyph(c.byte)), c.letter) << "byte " << int(c.byte);
    }
}

}  // namespace
}  // namespace daytally
