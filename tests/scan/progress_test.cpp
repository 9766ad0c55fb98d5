#include "scan/progress.h"

#include <gtest/gtest.h>

namespace daytally {
namespace {

std::string textAt(const Screen& screen, int row, int column, std::size_t length) {
    return std::string(screen.rowBytes(row).substr(static_cast<std::size_t>(column - 1), length));
}

TEST(ShowProgress, TurnsTheSpinnerAndCountsOnItsRow) {
    NoKeys keys;
    Console console(keys);
    Progress progress;
    console.screen.setColours(14, 2);
    const unsigned char spinner[] = {179, '/', 196, '\\', 179, '/', 196, '\\', 179, '/'};
    for (int i = 0; i < 10; ++i) {
        showProgress(progress, console);
        EXPECT_EQ(console.screen.at(1, 11).byte, spinner[i]) << i;
        EXPECT_EQ(textAt(console.screen, 1, 40, 20),
                  "Reading Line: " + std::to_string(i + 1) + std::string(i + 1 < 10 ? 5 : 4, ' '));
    }
    EXPECT_EQ(progress.progressCount, 11);
    EXPECT_EQ(progress.spinnerPhase, 3);
    const Cell cell = console.screen.at(1, 40);
    EXPECT_EQ(cell.foreground, 14);
    EXPECT_EQ(cell.background, 2);
    EXPECT_EQ(console.screen.cursorRow(), 2);
    EXPECT_EQ(console.screen.cursorColumn(), 1);
}

TEST(ShowProgress, GoesOnFromThePhaseItWasLeftAtOnTheWritingRow) {
    NoKeys keys;
    Console console(keys);
    Progress progress;
    progress.spinnerPhase = 8;
    progress.progressRow = 2;
    progress.progressLabel = "Writing Line:";
    progress.progressCount = 1;
    showProgress(progress, console);
    EXPECT_EQ(console.screen.at(2, 11).byte, '\\');
    showProgress(progress, console);  // phase 9 starts over at 1
    EXPECT_EQ(console.screen.at(2, 11).byte, 179);
    EXPECT_EQ(textAt(console.screen, 2, 40, 16), "Writing Line: 2 ");
    EXPECT_EQ(textAt(console.screen, 1, 1, 80), std::string(80, ' '));
    EXPECT_EQ(progress.spinnerPhase, 2);
}

// Whatever else was written on the row, or the colours set, between two calls, the row shows
// what a full redraw would show.
TEST(ShowProgress, RedrawsWhateverChangedOnTheScreenBetweenCalls) {
    NoKeys keys;
    Console console(keys);
    Progress progress;
    Screen& screen = console.screen;
    for (int i = 0; i < 9; ++i)
        showProgress(progress, console);
    screen.moveCursor(1, 40);
    screen.printText("#################");
    showProgress(progress, console);
    EXPECT_EQ(textAt(screen, 1, 40, 17), "Reading Line: 10#");

    screen.setColours(14, 4);
    showProgress(progress, console);
    for (int column = 40; column <= 55; ++column) {
        EXPECT_EQ(screen.at(1, column).background, 4) << column;
    }
    EXPECT_EQ(screen.at(1, 56).background, 0);  // the "#" left from before

    progress.progressCount = 7;
    showProgress(progress, console);
    EXPECT_EQ(textAt(screen, 1, 40, 17), "Reading Line: 71#");

    progress.progressCount = 999;
    showProgress(progress, console);
    showProgress(progress, console);
    EXPECT_EQ(textAt(screen, 1, 40, 19), "Reading Line: 1000 ");
}

// The count goes on from one call to the next, but the label and row are taken afresh.
TEST(ShowProgress, ANewLabelOrRowShowsAtOnce) {
    NoKeys keys;
    Console console(keys);
    Progress progress;
    Screen& screen = console.screen;
    showProgress(progress, console);
    progress.progressLabel = "Writing Line:";
    showProgress(progress, console);
    EXPECT_EQ(textAt(screen, 1, 40, 16), "Writing Line: 2 ");
    progress.progressLabel = "Line:";
    showProgress(progress, console);
    EXPECT_EQ(textAt(screen, 1, 40, 16), "Line: 3 Line: 2 ");
    progress.progressRow = 2;
    for (int i = 0; i < 7; ++i)
        showProgress(progress, console);
    EXPECT_EQ(textAt(screen, 2, 40, 10), "Line: 10  ");
    EXPECT_EQ(textAt(screen, 1, 40, 10), "Line: 3 Li");
}

// Drawing only what changed leaves the screen exactly as drawing everything afresh each time
// would, through counts that gain a digit, with labels up to one that runs past column 80.
TEST(ShowProgress, DrawsWhatAFullDrawingWould) {
    for (const std::string& label : {std::string("Reading Line:"), std::string("Line:"),
                                    std::string(36, 'L'), std::string(45, 'W')}) {
        SCOPED_TRACE(label);
        NoKeys keys;
        Console quick(keys), full(keys);
        Progress a, b;
        a.progressLabel = b.progressLabel = label;
        a.progressCount = b.progressCount = 7;
        for (int i = 0; i < 1100; ++i) {
            b.shown = {};  // forgets what it drew, so it draws everything
            showProgress(a, quick);
            showProgress(b, full);
            for (int row = 1; row <= Screen::rows; ++row) {
                for (int column = 1; column <= Screen::columns; ++column)
                    ASSERT_EQ(quick.screen.at(row, column), full.screen.at(row, column)) << i;
            }
            ASSERT_EQ(quick.screen.cursorRow(), full.screen.cursorRow());
            ASSERT_EQ(quick.screen.cursorColumn(), full.screen.cursorColumn());
        }
    }
}

}  // namespace
}  // namespace daytally
