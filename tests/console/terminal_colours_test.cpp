/*
 * Checks how PC colour numbers and cursor shapes turn into what a terminal understands. A table of
 * cases runs through terminalColours, which takes the terminal's colour count and returns both
 * colours and a bold flag; cursorStyle is checked by direct calls.
 */
#include <gtest/gtest.h>

#include "console/terminal.h"

namespace daytally {
namespace {

// ANSI terminal colour numbers.
constexpr short black = 0, red = 1, green = 2, yellow = 3, blue = 4, magenta = 5, cyan = 6,
                grey = 7;

struct ColourCase {
    int foreground;
    int background;
    int colourCount;
    TerminalColours expected;
};

// PC numbers keep blue in bit 0 and red in bit 2, the terminal's numbers the reverse, so 1 becomes
// 4 and 3 becomes 6. Foreground 14 is 8 + 6: with 16 colours it gives 3 + 8 = 11, with 8 colours
// plain 3 and bold. With no colours both numbers are -1 and bold alone shows brightness.
const ColourCase colourCases[] = {
    {1, 0, 16, {blue, black, false}},
    {4, 0, 16, {red, black, false}},
    {6, 0, 16, {yellow, black, false}},
    {3, 0, 16, {cyan, black, false}},
    {5, 0, 16, {magenta, black, false}},
    {7, 0, 16, {grey, black, false}},
    {0, 7, 16, {black, grey, false}},
    {14, 2, 16, {yellow + 8, green, false}},
    {14, 4, 16, {yellow + 8, red, false}},
    {15, 1, 16, {grey + 8, blue, false}},
    {11, 1, 16, {cyan + 8, blue, false}},
    {8, 5, 16, {black + 8, magenta, false}},
    {14, 1, 256, {yellow + 8, blue, false}},
    {14, 2, 8, {yellow, green, true}},
    {15, 5, 8, {grey, magenta, true}},
    {6, 4, 8, {yellow, red, false}},
    {3, 1, 8, {cyan, blue, false}},
    {14, 1, 0, {-1, -1, true}},
    {6, 1, 0, {-1, -1, false}},
};

TEST(TerminalColours, MapsPcColoursToTheTerminals) {
    for (const auto& c : colourCases) {
        SCOPED_TRACE(testing::Message() << c.foreground << " on " << c.background << ", "
                                        << c.colourCount << " colours");
        const TerminalColours colours = terminalColours(c.foreground, c.background, c.colourCount);
        EXPECT_EQ(colours.foreground, c.expected.foreground);
        EXPECT_EQ(colours.background, c.expected.background);
        EXPECT_EQ(colours.bold, c.expected.bold);
    }
}

TEST(CursorStyle, IsABlockForATallCursorAndAnUnderlineForAFlatOne) {
    constexpr int steadyBlock = 2;
    constexpr int steadyUnderline = 4;
    EXPECT_EQ(cursorStyle(1, 6), steadyBlock);  // insert mode
    EXPECT_EQ(cursorStyle(0, 7), steadyBlock);
    EXPECT_EQ(cursorStyle(4, 5), steadyUnderline);  // overwrite mode
    EXPECT_EQ(cursorStyle(6, 7), steadyUnderline);  // the PC's own
}

}  // namespace
}  // namespace daytally
