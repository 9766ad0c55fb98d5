#include "console/progress.h"

#include <gtest/gtest.h>

#include <set>

#include "common/run_error.h"

namespace daytally {
namespace {

std::string textAt(const Screen& screen, int row, int column, std::size_t length) {
    return std::string(screen.rowBytes(row).substr(static_cast<std::size_t>(column - 1), length));
}

struct ProgressFixture {
    NoKeys keys;
    Console console{keys};
    Progress progress{console};
    Screen& screen = console.screen;
};

TEST(Progress, ShowsTheTitleThenTurnsTheSpinnerAndCountsOnItsRow) {
    ProgressFixture f;
    f.screen.setColours(14, 2);
    f.progress.beginPhase(1, "Scanning [ ] Activity Log", "Reading Line:");
    EXPECT_EQ(textAt(f.screen, 1, 1, 26), "Scanning [ ] Activity Log ");
    const unsigned char spinner[] = {179, '/', 196, '\\', 179, '/', 196, '\\', 179, '/'};
    for (int i = 0; i < 10; ++i) {
        f.progress.step();
        EXPECT_EQ(f.screen.at(1, 11).byte, spinner[i]) << i;
        EXPECT_EQ(textAt(f.screen, 1, 40, 20),
                  "Reading Line: " + std::to_string(i + 1) + std::string(i + 1 < 10 ? 5 : 4, ' '));
    }
    EXPECT_EQ(f.progress.count(), 11);
    EXPECT_EQ(f.progress.spinnerPhase(), 3);
    const Cell cell = f.screen.at(1, 40);
    EXPECT_EQ(cell.foreground, 14);
    EXPECT_EQ(cell.background, 2);
    EXPECT_EQ(f.screen.cursorRow(), 2);
    EXPECT_EQ(f.screen.cursorColumn(), 1);
}

// A new phase counts from 1 on its own row; the spinner goes on where the last one left it,
// and the last phase's count stays on the screen.
TEST(Progress, ANewPhaseCountsAfreshButTheSpinnerGoesOn) {
    ProgressFixture f;
    f.screen.setColours(14, 2);
    f.progress.beginPhase(1, "Scanning [ ] Activity Log", "Reading Line:");
    for (int i = 0; i < 7; ++i)
        f.progress.step();
    f.progress.clearTitle();
    EXPECT_EQ(textAt(f.screen, 1, 1, 25), std::string(25, ' '));
    EXPECT_EQ(f.screen.at(1, 25).background, 2);
    f.screen.setColours(14, 4);
    f.progress.beginPhase(2, "Writing  [ ] Display File", "Writing Line:");
    f.progress.step();
    EXPECT_EQ(f.screen.at(2, 11).byte, '\\');  // phase 8
    f.progress.step();                         // phase 9 starts over at 1
    EXPECT_EQ(f.screen.at(2, 11).byte, 179);
    EXPECT_EQ(textAt(f.screen, 2, 1, 25), "Writing  [\xB3] Display File");
    EXPECT_EQ(textAt(f.screen, 2, 40, 16), "Writing Line: 2 ");
    EXPECT_EQ(textAt(f.screen, 1, 40, 16), "Reading Line: 7 ");
    EXPECT_EQ(f.progress.spinnerPhase(), 2);
}

// Whatever else was written on the row, or the colours set, between two steps, the row shows
// what a full redraw would show.
TEST(Progress, RedrawsWhateverChangedOnTheScreenBetweenSteps) {
    ProgressFixture f;
    f.progress.beginPhase(1, "", "Reading Line:");
    for (int i = 0; i < 9; ++i)
        f.progress.step();
    f.screen.moveCursor(1, 40);
    f.screen.printText("#################");
    f.progress.step();
    EXPECT_EQ(textAt(f.screen, 1, 40, 17), "Reading Line: 10#");

    f.screen.setColours(14, 4);
    f.progress.step();
    for (int column = 40; column <= 55; ++column) {
        EXPECT_EQ(f.screen.at(1, column).background, 4) << column;
    }
    EXPECT_EQ(f.screen.at(1, 56).background, 0);  // the "#" left from before
}

// Drawing only what changed leaves the screen exactly as drawing everything afresh each time
// would, through counts that gain a digit, with labels up to one that runs past column 80.
TEST(Progress, DrawsWhatAFullDrawingWould) {
    for (const std::string& label : {std::string("Reading Line:"), std::string("Line:"),
                                     std::string(36, 'L'), std::string(45, 'W')}) {
        SCOPED_TRACE(label);
        ProgressFixture quick, full;
        quick.progress.beginPhase(3, "", label);
        full.progress.beginPhase(3, "", label);
        for (int i = 0; i < 1100; ++i) {
            quick.progress.step();
            // A cell written as it stands tells the widget the screen changed: it draws all.
            full.screen.rewriteByte(Screen::cellIndex(25, 80), ' ');
            full.progress.step();
            for (int row = 1; row <= Screen::rows; ++row) {
                for (int column = 1; column <= Screen::columns; ++column)
                    ASSERT_EQ(quick.screen.at(row, column), full.screen.at(row, column)) << i;
            }
            ASSERT_EQ(quick.screen.cursorRow(), full.screen.cursorRow());
            ASSERT_EQ(quick.screen.cursorColumn(), full.screen.cursorColumn());
        }
    }
}

// Screens equal cell for cell, and the cursor where it stands.
void expectSameScreens(const Screen& a, const Screen& b) {
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column)
            ASSERT_EQ(a.at(row, column), b.at(row, column)) << row << "," << column;
    }
    EXPECT_EQ(a.cursorRow(), b.cursorRow());
    EXPECT_EQ(a.cursorColumn(), b.cursorColumn());
}

// Many steps drawn once leave the screen, the count and the spinner as the single steps would,
// and later single steps go on from there.
TEST(Progress, ManyStepsDrawnAtOnceAsOneByOne) {
    for (const long long times : {0LL, 1LL, 2LL, 7LL, 8LL, 9LL, 99LL, 255LL, 1001LL}) {
        SCOPED_TRACE(times);
        ProgressFixture once, each;
        for (ProgressFixture* f : {&once, &each}) {
            f->screen.setColours(14, 2);
            f->progress.beginPhase(1, "Scanning [ ] Activity Log", "Reading Line:");
            f->progress.step();
        }
        once.progress.step(times);
        for (long long i = 0; i < times; ++i)
            each.progress.step();
        expectSameScreens(once.screen, each.screen);
        EXPECT_EQ(once.progress.count(), each.progress.count());
        EXPECT_EQ(once.progress.spinnerPhase(), each.progress.spinnerPhase());
        for (int i = 0; i < 12; ++i) {
            once.progress.step();
            each.progress.step();
        }
        expectSameScreens(once.screen, each.screen);
    }
}

// A tally draws every so many steps, each time with another spinner phase, and whatever is
// pending when asked to show it.
TEST(ProgressTally, DrawsWhatItsStepsWouldHaveDrawn) {
    ProgressFixture tallied, each;
    for (ProgressFixture* f : {&tallied, &each})
        f->progress.beginPhase(1, "Scanning [ ] Activity Log", "Reading Line:");
    std::set<unsigned char> spinners;
    ProgressTally tally(tallied.progress);
    for (int i = 0; i < 3000; ++i) {
        tally.step();
        each.progress.step();
        spinners.insert(tallied.screen.at(1, 11).byte);
        if (i == 1234) {
            tally.show();
            expectSameScreens(tallied.screen, each.screen);
        }
    }
    EXPECT_LT(tallied.progress.count(), each.progress.count());
    tally.show();
    expectSameScreens(tallied.screen, each.screen);
    EXPECT_EQ(tallied.progress.count(), each.progress.count());
    EXPECT_EQ(spinners.size(), 5U);  // the blank before the first drawing, and four shapes
}

}  // namespace
}  // namespace daytally
