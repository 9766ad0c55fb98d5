#pragma once

#include <array>
#include <cstdint>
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
    void printText(std::string_view text);
    void newLine();
    void printNumber(long long number);
    void showCursor(bool visible) { cursorVisible_ = visible; }
    void setCursorShape(int start, int stop);

    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_ > columns ? columns : column_; }
    bool cursorVisible() const { return cursorVisible_; }
    int cursorShapeStart() const { return shapeStart_; }
    int cursorShapeStop() const { return shapeStop_; }
    int foreground() const { return foreground_ + (blink_ ? 16 : 0); }
    int background() const { return background_; }

    const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
    // The 80 bytes of a row, for tests and plain output.
    std::string_view rowBytes(int row) const;
    // Goes up with every change, so a mirror knows when to repaint.
    std::uint64_t version() const { return version_; }

 private:
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * columns + (column - 1));
    }
    void advanceRow();
    void putByte(unsigned char byte);
    Cell blankCell() const;

    std::array<Cell, rows * columns> cells_{};
    std::array<char, rows * columns> bytes_{};
    int row_ = 1;
    int column_ = 1;  // 81 once column 80 is written, until the next output or move
    std::uint8_t foreground_ = 7;
    std::uint8_t background_ = 0;
    bool blink_ = false;
    bool cursorVisible_ = false;
    int shapeStart_ = 6;
    int shapeStop_ = 7;
    std::uint64_t version_ = 0;
};

}  // namespace daytally
