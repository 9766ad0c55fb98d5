#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace daytally {

struct Cell {
    unsigned char byte = ' ';
    std::uint8_t foreground = 7;  // 0-15
    std::uint8_t background = 0;  // 0-7
    bool blink = false;

    bool operator==(const Cell&) const = default;
};

// The 25x80 text screen as the program sees it; rows and columns count from 1.
class Screen {
 public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    Screen();

    void clearScreen();
    // Foreground 0-15, 16-31 blinking; background 0-7 (8-15 act as 0-7).
    void setColours(int foreground, int background);
    // A row outside 1-25 or a column outside 1-80 is error 5; a left-out value is kept.
    void moveCursor(std::optional<int> row, std::optional<int> column);
    void moveCursor(int row, int column) {
        if (row < 1 || row > rows || column < 1 || column > columns) refuseMove();
        row_ = row;
        column_ = column;
        ++version_;
    }
    void printText(std::string_view text) {
        // Most text fits in the rest of its row.
        if (text.empty() || text.size() > static_cast<std::size_t>(columns - column_ + 1)) {
            printWrapping(text);
            return;
        }
        putInRow(text);
        ++version_;
    }
    void newLine() {
        advanceRow();
        ++version_;
    }
    // One cell written in place in the current colours; the cursor stays where it is. A row
    // or column outside the screen is error 5.
    void overwriteCell(int row, int column, char byte) {
        if (row < 1 || row > rows || column < 1 || column > columns) refuseMove();
        const auto at = index(row, column);
        bytes_[at] = byte;
        attributes_[at] = attribute_;
        ++version_;
    }
    // The byte of a cell changed, its colours kept; for a counter that knows the cell still
    // holds what it drew there (the version has not moved since). `cell` is cellIndex's.
    void rewriteByte(std::size_t cell, char byte) {
        bytes_[cell] = byte;
        ++version_;
    }
    // Where a cell stands, for rewriteByte; a row or column outside the screen is error 5.
    static std::size_t cellIndex(int row, int column) {
        if (row < 1 || row > rows || column < 1 || column > columns) refuseMove();
        return index(row, column);
    }
    void printNumber(long long number);
    void showCursor(bool visible) { cursorVisible_ = visible; }
    // A row that shows passing state (the editor's mode), not part of what a screen leaves
    // behind when the program is cut off; 0 for none. Clearing the screen forgets it.
    void setTransientRow(int row) { transientRow_ = row; }
    int transientRow() const { return transientRow_; }
    // The background the screen was last cleared in: blanks in it are empty screen.
    int clearedBackground() const { return clearedBackground_; }
    void setCursorShape(int start, int stop);

    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_ > columns ? columns : column_; }
    bool cursorVisible() const { return cursorVisible_; }
    int cursorShapeStart() const { return shapeStart_; }
    int cursorShapeStop() const { return shapeStop_; }
    int foreground() const { return (attribute_ & 15) + ((attribute_ & blinkBit) != 0 ? 16 : 0); }
    int background() const { return (attribute_ >> 4) & 7; }
    // The colours of later output as one value, for telling whether they changed.
    std::uint8_t colours() const { return attribute_; }

    Cell at(int row, int column) const;
    // The 80 bytes of a row, for tests and plain output.
    std::string_view rowBytes(int row) const;
    // Goes up with every change, so a mirror knows when to repaint.
    std::uint64_t version() const { return version_; }

 private:
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * columns + (column - 1));
    }
    [[noreturn]] static void refuseMove();
    void printWrapping(std::string_view text);
    void advanceRow() {
        column_ = 1;
        if (row_ < rows) {
            ++row_;
        } else {
            scrollUp();
        }
    }
    void scrollUp();
    void putByte(unsigned char byte);
    // Text that fits in the rest of the cursor's row, in one sweep.
    void putInRow(std::string_view text) {
        const auto at = index(row_, column_);
        std::memcpy(bytes_.data() + at, text.data(), text.size());
        std::memset(attributes_.data() + at, attribute_, text.size());
        column_ += static_cast<int>(text.size());
    }
    void blankCells(std::size_t from, std::size_t count);

    // A cell is its byte and its colours as one PC text attribute: blink, background,
    // foreground from the top bit down. Kept apart, a run of text is two block copies.
    static constexpr std::uint8_t blinkBit = 0x80;
    std::array<char, rows * columns> bytes_{};
    std::array<std::uint8_t, rows * columns> attributes_{};
    int row_ = 1;
    int column_ = 1;              // 81 once column 80 is written, until the next output or move
    std::uint8_t attribute_ = 7;  // the colours of later output
    bool cursorVisible_ = false;
    int transientRow_ = 0;
    int clearedBackground_ = 0;
    int shapeStart_ = 6;
    int shapeStop_ = 7;
    std::uint64_t version_ = 0;
};

}  // namespace daytally
