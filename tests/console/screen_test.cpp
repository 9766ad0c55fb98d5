/*
 * Checks Screen, a grid of 25 rows and 80 columns counted from 1, with a cursor and current
 * colours. Printing fills cells from the cursor on in those colours and moves the cursor behind
 * the text; text that does not fit goes on to the next row, and going below row 25 scrolls
 * everything up. The tests set the cursor and colours first, then read back single cells or whole
 * rows.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include "common/run_error.h"

namespace daytally {
namespace {

// The row without its trailing blanks. On a blank row the search gives npos, and npos + 1 wraps to
// 0, so the result is empty.
std::string trimmed(const Screen& screen, int row) {
    std::string text(screen.rowBytes(row));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(Screen, ClearScreenFillsWithTheBackgroundAndHomesTheCursor) {
    Screen screen;
    screen.moveCursor(10, 10);
    screen.printText("x");
    screen.setColours(14, 2);
    screen.clearScreen();
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    for (const auto& [row, column] : {std::pair{1, 1}, {10, 10}, {25, 80}}) {
        EXPECT_EQ(screen.at(row, column), (Cell{' ', 14, 2, false}));
    }
}

TEST(Screen, PrintTextWritesInTheCurrentColoursAndLeavesTheCursorBehind) {
    Screen screen;
    screen.setColours(14 + 16, 12);  // blinking yellow; background 12 acts as 4
    screen.moveCursor(3, 5);
    screen.printText("ab");
    // Colour 30 is stored as 14 with the blink flag, and 12 as 12 & 7 = 4.
    EXPECT_EQ(screen.at(3, 5), (Cell{'a', 14, 4, true}));
    EXPECT_EQ(screen.at(3, 6).byte, 'b');
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 7);
}

TEST(Screen, TextThatDoesNotFitTheRowStartsOnTheNextRow) {
    Screen screen;
    screen.moveCursor(1, 75);
    screen.printText("0123456789");
    // Ten characters from column 75 would reach column 84, so the whole text moves down and
    // nothing stays on row 1.
    EXPECT_EQ(trimmed(screen, 1), "");
    EXPECT_EQ(trimmed(screen, 2), "0123456789");

    // Longer than 80: starts at the cursor and continues on the next row.
    const std::string longText = std::string(70, 'a') + std::string(20, 'b');
    screen.moveCursor(5, 1);
    screen.printText(longText);
    // Of the 90 characters 80 fill row 5 and 10 go to row 6, which leaves the cursor at column 11.
    EXPECT_EQ(trimmed(screen, 5), std::string(70, 'a') + std::string(10, 'b'));
    EXPECT_EQ(trimmed(screen, 6), std::string(10, 'b'));
    EXPECT_EQ(screen.cursorColumn(), 11);
}

// Each cell keeps the colours it was written in, through scrolling too.
TEST(Screen, EveryColourPairStaysWithItsCell) {
    Screen screen;
    for (int foreground = 0; foreground < 32; ++foreground) {
        for (int background = 0; background < 16; ++background) {
            SCOPED_TRACE(std::to_string(foreground) + " on " + std::to_string(background));
            screen.setColours(foreground, background);
            // The foreground reads back with its blink part, up to 31; only the cell splits it
            // into colour and flag. The background is already cut to 0 to 7.
            EXPECT_EQ(screen.foreground(), foreground);
            EXPECT_EQ(screen.background(), background & 7);
            screen.moveCursor(25, 1);
            screen.printText("ab");
            screen.newLine();  // scrolls row 25 up to row 24
            const Cell expected{'a', static_cast<std::uint8_t>(foreground & 15),
                                static_cast<std::uint8_t>(background & 7), foreground >= 16};
            EXPECT_EQ(screen.at(24, 1), expected);
            EXPECT_EQ(screen.at(24, 2).byte, 'b');
            // Column 2 held 'b' before the scroll, so this shows that the new row is cleared, and
            // in the current colours.
            EXPECT_EQ(screen.at(25, 2),
                      (Cell{' ', expected.foreground, expected.background, expected.blink}));
        }
    }
}

TEST(Screen, TextFillingTheRestOfTheRowLeavesTheNextOutputForTheNextRow) {
    Screen screen;
    screen.moveCursor(3, 76);
    screen.printText("abcde");
    EXPECT_EQ(screen.rowBytes(3).substr(75), "abcde");
    EXPECT_EQ(screen.cursorRow(), 3);
    // The cursor stays on column 80 instead of moving on at once; the next output makes the step
    // to row 4.
    EXPECT_EQ(screen.cursorColumn(), 80);
    screen.printText("f");
    EXPECT_EQ(screen.at(4, 1).byte, 'f');
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(Screen, ExactlyEightyColumnsThenNewLineAdvancesOneRow) {
    Screen screen;
    screen.printText(std::string(80, 'x'));
    screen.newLine();
    screen.printText("y");
    // The step still due after the full row and the new line count as one; otherwise "y" would
    // land on row 3.
    EXPECT_EQ(screen.at(2, 1).byte, 'y');
}

TEST(Screen, OutputBelowRow25ScrollsUp) {
    Screen screen;
    screen.moveCursor(1, 1);
    screen.printText("first");
    screen.moveCursor(25, 1);
    screen.printText("last");
    screen.setColours(7, 1);
    screen.newLine();
    EXPECT_EQ(trimmed(screen, 1), "");
    EXPECT_EQ(trimmed(screen, 24), "last");
    // The new bottom row takes the colours set just before the scroll, not those of the text that
    // moved up.
    EXPECT_EQ(screen.at(25, 1), (Cell{' ', 7, 1, false}));
    EXPECT_EQ(screen.cursorRow(), 25);

    screen.moveCursor(25, 78);
    screen.printText("abcdef");  // does not fit: next row, which scrolls
    // Six characters from column 78 would end at 83, so the text needs a new row and "last" moves
    // up once more.
    EXPECT_EQ(trimmed(screen, 23), "last");
    EXPECT_EQ(trimmed(screen, 25), "abcdef");
}

TEST(Screen, MoveCursorOutsideTheScreenIsErrorFive) {
    Screen screen;
    // Each pair lies one step outside a different edge.
    for (const auto& [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
        try {
            screen.moveCursor(row, column);
            ADD_FAILURE() << row << "," << column;
        } catch (const RunError& e) {
            EXPECT_EQ(e.code, 5);
        }
    }
    // A coordinate left out keeps its current value, but the one given is still checked.
    EXPECT_THROW(screen.moveCursor(std::nullopt, 81), RunError);
    EXPECT_THROW(screen.moveCursor(0, std::nullopt), RunError);
    screen.moveCursor(4, 9);
    screen.moveCursor(std::nullopt, 20);
    EXPECT_EQ(screen.cursorRow(), 4);
    screen.moveCursor(7, std::nullopt);
    EXPECT_EQ(screen.cursorColumn(), 20);
}

TEST(Screen, PrintNumberHasABlankOnEachSide) {
    Screen screen;
    screen.printText("x");
    screen.printNumber(53);
    screen.printNumber(-2);
    // "x" takes column 1, " 53 " columns 2 to 5 and "-2 " columns 6 to 8, with the minus in place
    // of the leading blank.
    EXPECT_EQ(trimmed(screen, 1), "x 53 -2");
    EXPECT_EQ(screen.cursorColumn(), 9);
}

}  // namespace
}  // namespace daytally
