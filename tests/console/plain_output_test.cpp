/*
 * Checks how a Screen becomes UTF-8 text, with the blanks at the end of each row cut off.
 */
#include "console/plain_output.h"

#include <gtest/gtest.h>

namespace daytally {
namespace {

TEST(ScreenAsText, StopsAtTheLastNonBlankRowAndShowsCodePageGlyphs) {
    Screen screen;
    screen.moveCursor(1, 1);
    screen.printText("Scanning [\xB3] Activity Log   ");
    screen.moveCursor(3, 2);
    screen.printText("\xCD\xC4\xB0 \x10\x11");
    // Row 2 was never written but stays as an empty line, and so does the blank in column 1 of row
    // 3.
    EXPECT_EQ(screenAsText(screen), "Scanning [│] Activity Log\n\n ═─░ ►◄\n");
}

TEST(ScreenAsText, IsEmptyForABlankScreen) {
    Screen screen;
    EXPECT_EQ(screenAsText(screen), "");
}

}  // namespace
}  // namespace daytally
