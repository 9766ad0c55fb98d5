#include "scan/progress.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>

namespace daytally {

namespace {

constexpr std::array<char, 9> spinner = {0, '\xB3', '/', '\xC4', '\\', '\xB3', '/', '\xC4', '\\'};
constexpr int labelColumn = 40;

// A cursor position built in a register. An optional made from a variable goes through the
// stack as two small stores and one wide load, which stalls that load; at once per log line
// this was half the cost of the display. Used only where the bytes come out as expected.
std::optional<int> position(int value) {
    const auto bits = std::uint64_t{static_cast<std::uint32_t>(value)} | (std::uint64_t{1} << 32);
    return std::bit_cast<std::optional<int>>(bits);
}

bool positionsComeOutRight() {
    for (const int value : {1, 11, 80, -1}) {
        const std::optional<int> made = position(value);
        if (!made.has_value() || *made != value) return false;
    }
    return true;
}

void moveTo(Screen& screen, int row, int column) {
    static const bool inRegisters = positionsComeOutRight();
    if (inRegisters) {
        screen.moveCursor(position(row), position(column));
    } else {
        screen.moveCursor(row, column);
    }
}

// Byte by byte, inline: a library call costs more than the label's few characters.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// The digits of `count` into `digits`; returns how many leading ones equal those last drawn.
// The next count is the last one's digits counted up, which saves converting every time.
std::size_t countDigits(const ProgressDrawing& drawn, long long count, CountDigits& digits) {
    if (drawn.count > 0 && count == drawn.count + 1) {
        digits = drawn.digits;
        std::size_t at = digits.length;
        while (at > 0 && digits.text[at - 1] == '9')
            digits.text[--at] = '0';
        if (at > 0) {
            ++digits.text[at - 1];
            return at - 1;
        }
        digits.text[0] = '1';  // all nines: one digit more
        digits.text[digits.length++] = '0';
        return 0;
    }
    char* end =
        std::to_chars(digits.text.data(), digits.text.data() + digits.text.size(), count).ptr;
    const char* begin = digits.text.data();
    digits.length = static_cast<std::size_t>(end - begin);
    const char* drawnBegin = drawn.digits.text.data();
    return static_cast<std::size_t>(std::mismatch(begin, static_cast<const char*>(end), drawnBegin,
                                                  drawnBegin + drawn.digits.length)
                                        .first -
                                    begin);
}

// True when the screen still shows exactly what the last call drew, in the colours now set,
// so that only the changed digits need writing.
bool drawingStands(const ProgressDrawing& drawn, const Progress& progress, const Screen& screen,
                   bool sameLabel, std::size_t textLength) {
    return drawn.screenVersion != 0 && drawn.screenVersion == screen.version() &&
           drawn.row == progress.progressRow && drawn.row < Screen::rows &&
           drawn.foreground == screen.foreground() && drawn.background == screen.background() &&
           sameLabel && labelColumn + static_cast<int>(textLength) - 1 <= Screen::columns;
}

void drawWhole(Screen& screen, int row, std::string_view label, const CountDigits& digits) {
    std::array<char, 64> text{};
    std::size_t length = label.copy(text.data(), label.size());
    text[length++] = ' ';
    length += static_cast<std::size_t>(
        std::copy_n(digits.text.begin(), digits.length, text.begin() + static_cast<long>(length)) -
        (text.begin() + static_cast<long>(length)));
    moveTo(screen, row, labelColumn);
    screen.printText(std::string_view(text.data(), length));
}

}  // namespace

void showProgress(Progress& progress, Console& console) {
    if (progress.spinnerPhase > 8) progress.spinnerPhase = 1;
    Screen& screen = console.screen;
    ProgressDrawing& drawn = progress.drawn;

    CountDigits digits;
    const std::size_t same = countDigits(drawn, progress.progressCount, digits);
    const std::string_view label = std::string_view(progress.progressLabel).substr(0, 40);
    const bool sameLabel = sameText(drawn.label, progress.progressLabel);
    const bool onlyDigits =
        drawingStands(drawn, progress, screen, sameLabel, label.size() + 1 + digits.length);

    moveTo(screen, progress.progressRow, 11);
    screen.printText(
        std::string_view(&spinner[static_cast<std::size_t>(progress.spinnerPhase)], 1));
    screen.newLine();
    if (onlyDigits) {
        // The label and the leading digits that did not change are on the screen already.
        moveTo(screen, progress.progressRow,
               labelColumn + static_cast<int>(label.size() + 1 + same));
        screen.printText(std::string_view(digits.text.data() + same, digits.length - same));
    } else {
        drawWhole(screen, progress.progressRow, label, digits);
    }
    screen.newLine();

    drawn.screenVersion = screen.version();
    drawn.row = progress.progressRow;
    drawn.foreground = screen.foreground();
    drawn.background = screen.background();
    if (!sameLabel) drawn.label = progress.progressLabel;
    drawn.count = progress.progressCount;
    drawn.digits = digits;

    ++progress.progressCount;
    ++progress.spinnerPhase;
    console.present();
}

}  // namespace daytally
