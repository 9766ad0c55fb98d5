#include <gtest/gtest.h>

#include "console/terminal.h"

namespace daytally {
namespace {

struct PaddingCase {
    const char* sequence;
    const char* expected;
};

const PaddingCase paddingCases[] = {
    {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},                    // vt100's sgr0
    {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},  // vt100's cup
    {"\x1b[J$<50>", "\x1b[J"},
    {"$<2.5*/>\x1b[K$<3*>", "\x1b[K"},
    {"\x1b[?25h", "\x1b[?25h"},
    {"$<>", "$<>"},        // no delay: not a mark
    {"a$<b>c", "a$<b>c"},  // not a delay
    {"a$<12", "a$<12"},    // never closed
    {"", ""},
};

TEST(WithoutPadding, RemovesEveryDelayMarkAndNothingElse) {
    for (const PaddingCase& c : paddingCases) {
        EXPECT_EQ(withoutPadding(c.sequence), c.expected) << c.sequence;
    }
}

// What the prompt comes below: the rows in use, by what the screen holds.
TEST(RowsInUse, CountsDownToTheLastRowHoldingAnything) {
    Screen empty;
    EXPECT_EQ(rowsInUse(empty, 25, 80), 0);

    Screen report;  // written on a screen cleared red: red blanks are empty screen
    report.setColours(14, 4);
    report.clearScreen();
    report.moveCursor(4, 1);
    report.printText("a .CFG configuration file.");
    EXPECT_EQ(rowsInUse(report, 25, 80), 4);
    // A terminal of fewer rows or columns shows less of it.
    EXPECT_EQ(rowsInUse(report, 3, 80), 0);
    EXPECT_EQ(rowsInUse(report, 25, 20), 4);

    Screen box;  // a coloured blank row on a black screen is part of it
    box.setColours(14, 1);
    box.moveCursor(7, 30);
    box.printText("   ");
    EXPECT_EQ(rowsInUse(box, 25, 80), 7);
    EXPECT_EQ(rowsInUse(box, 25, 29), 0);

    Screen form;  // the editor's mode row is not what a form leaves behind
    form.setColours(14, 1);
    form.clearScreen();
    form.moveCursor(10, 1);
    form.printText("Make Changes? (Y/N)....:");
    form.moveCursor(25, 76);
    form.printText("INS");
    EXPECT_EQ(rowsInUse(form, 25, 80), 25);
    form.setTransientRow(25);
    EXPECT_EQ(rowsInUse(form, 25, 80), 10);
    form.clearScreen();
    EXPECT_EQ(form.transientRow(), 0);
    EXPECT_EQ(rowsInUse(form, 25, 80), 0);

    Screen full;  // the last row written: the prompt needs the terminal to scroll
    full.moveCursor(25, 1);
    full.printText("x");
    EXPECT_EQ(rowsInUse(full, 25, 80), 25);
}

}  // namespace
}  // namespace daytally
