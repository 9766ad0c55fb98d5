#include "console/screen.h"

#include <algorithm>
#include <cstring>

#include "common/run_error.h"
#include "common/text.h"

namespace daytally {

Screen::Screen() {
    cells_.fill(blankCell());
    bytes_.fill(' ');
}

Cell Screen::blankCell() const {
    return Cell{' ', foreground_, background_, blink_};
}

void Screen::clearScreen() {
    cells_.fill(blankCell());
    bytes_.fill(' ');
    row_ = 1;
    column_ = 1;
    ++version_;
}

void Screen::setColours(int foreground, int background) {
    foreground_ = static_cast<std::uint8_t>(foreground & 15);
    blink_ = (foreground & 16) != 0;
    background_ = static_cast<std::uint8_t>(background & 7);
}

void Screen::moveCursor(std::optional<int> row, std::optional<int> column) {
    const int newRow = row.value_or(row_);
    const int newColumn = column.value_or(cursorColumn());
    if (newRow < 1 || newRow > rows || newColumn < 1 || newColumn > columns) {
        throw RunError{error::illegalArgument};
    }
    row_ = newRow;
    column_ = newColumn;
    ++version_;
}

void Screen::advanceRow() {
    column_ = 1;
    if (row_ < rows) {
        ++row_;
        return;
    }
    std::move(cells_.begin() + columns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - columns, cells_.end(), blankCell());
    std::memmove(bytes_.data(), bytes_.data() + columns, (rows - 1) * columns);
    std::fill(bytes_.end() - columns, bytes_.end(), ' ');
}

void Screen::putByte(unsigned char byte) {
    if (column_ > columns) advanceRow();
    const auto at = index(row_, column_);
    cells_[at] = Cell{byte, foreground_, background_, blink_};
    bytes_[at] = static_cast<char>(byte);
    ++column_;
}

void Screen::printText(std::string_view text) {
    if (text.empty()) return;
    const int room = columns - column_ + 1;
    if (static_cast<int>(text.size()) > room && text.size() <= columns) advanceRow();
    for (const char c : text)
        putByte(static_cast<unsigned char>(c));
    ++version_;
}

void Screen::newLine() {
    advanceRow();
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
