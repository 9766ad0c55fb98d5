/*
 * Keeps the screen in two parallel arrays, bytes and colour attributes, which printing, blanking
 * and scrolling change together. Output goes in at the cursor in the current attribute, and
 * passing the last row scrolls the rest up. The helpers blankCells, scrollUp and putByte leave the
 * version alone, so their callers must raise it for Progress and Terminal to notice the change.
 */
#include "console/screen.h"

#include <cstring>

#include "common/run_error.h"
#include "common/text.h"

namespace daytally {

Screen::Screen() {
    blankCells(0, rows * columns);
}

Cell Screen::at(int row, int column) const {
    const auto i = index(row, column);
    const std::uint8_t attribute = attributes_[i];
    return Cell{static_cast<unsigned char>(bytes_[i]), static_cast<std::uint8_t>(attribute & 15),
                static_cast<std::uint8_t>((attribute >> 4) & 7), (attribute & blinkBit) != 0};
}

// Blanks in the current colours.
void Screen::blankCells(std::size_t from, std::size_t count) {
    std::memset(bytes_.data() + from, ' ', count);
    std::memset(attributes_.data() + from, attribute_, count);
}

void Screen::clearScreen() {
    blankCells(0, rows * columns);
    row_ = 1;
    column_ = 1;
    transientRow_ = 0;
    clearedBackground_ = background();
    ++version_;
}

void Screen::setColours(int foreground, int background) {
    // Foreground 20 on background 1 gives 4 | 16 | 128 = 148: colour 4, blinking, on 1.
    attribute_ = static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) |
                                           ((foreground & 16) != 0 ? blinkBit : 0));
}

void Screen::moveCursor(std::optional<int> row, std::optional<int> column) {
    // Once column 80 is written column_ is 81, which the range check would refuse; cursorColumn()
    // gives 80 instead.
    moveCursor(row.value_or(row_), column.value_or(cursorColumn()));
}

void Screen::refuseMove() {
    throw RunError{error::illegalArgument};
}

void Screen::scrollUp() {
    constexpr std::size_t kept = (rows - 1) * columns;
    // Source and target overlap, which memcpy does not allow.
    std::memmove(bytes_.data(), bytes_.data() + columns, kept);
    std::memmove(attributes_.data(), attributes_.data() + columns, kept);
    blankCells(kept, columns);
}

void Screen::putByte(unsigned char byte) {
    // The wrap waits for the next byte, so filling column 80 of row 25 scrolls nothing until more
    // is printed.
    if (column_ > columns) advanceRow();
    const auto at = index(row_, column_);
    bytes_[at] = static_cast<char>(byte);
    attributes_[at] = attribute_;
    ++column_;
}

// Text longer than the rest of its row: one of at most 80 characters starts on the next row,
// and output past column 80 goes on at column 1 of the next.
void Screen::printWrapping(std::string_view text) {
    if (text.empty()) return;
    if (text.size() <= columns) advanceRow();
    for (const char c : text)
        putByte(static_cast<unsigned char>(c));
    ++version_;
}

void Screen::printNumber(long long number) {
    printText(numberText(number) + " ");
}

void Screen::setCursorShape(int start, int stop) {
    shapeStart_ = start;
    shapeStop_ = stop;
    ++version_;
}

std::string_view Screen::rowBytes(int row) const {
    return {bytes_.data() + index(row, 1), columns};
}

}  // namespace daytally
