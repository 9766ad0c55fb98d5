#include "console/progress.h"

#include <array>

#include "common/text.h"

namespace daytally {

namespace {

constexpr std::array<char, 9> spinner = {0, '\xB3', '/', '\xC4', '\\', '\xB3', '/', '\xC4', '\\'};
constexpr int spinnerColumn = 11;
constexpr int labelColumn = 40;

// Adds one to the decimal number at the end of `text`, which a blank precedes, when it keeps
// its length. Returns where the digits that changed begin, or npos when the number would grow
// by a digit (and is left unchanged).
std::size_t countUp(std::string& text) {
    char* const digits = text.data();
    std::size_t at = text.size();
    while (digits[at - 1] == '9')
        --at;
    if (digits[at - 1] == ' ') return std::string::npos;
    ++digits[at - 1];
    for (std::size_t i = at; i < text.size(); ++i)
        digits[i] = '0';
    return at - 1;
}

std::string_view spinnerByte(int phase) {
    return {&spinner[static_cast<std::size_t>(phase)], 1};
}

}  // namespace

void Progress::beginPhase(int row, std::string_view title, std::string_view label) {
    Screen& screen = console_.screen;
    screen.moveCursor(row, 1);
    screen.printText(title);
    screen.newLine();
    row_ = row;
    titleWidth_ = title.size();
    label_ = label;
    count_ = 1;
    shown_ = {};
}

void Progress::clearTitle() {
    Screen& screen = console_.screen;
    screen.moveCursor(row_, 1);
    screen.printText(std::string(titleWidth_, ' '));
    screen.newLine();
}

// The screen still holds what the last step drew, in the colours it would draw now, with room
// for one more digit in the row.
bool Progress::drawnBefore() const {
    const Screen& screen = console_.screen;
    return shown_.roomForADigit && screen.version() == shown_.version &&
           screen.colours() == shown_.colours;
}

// The spinner and the label with its count drawn afresh, where the screen may not hold what
// the last step drew or the count grows by a digit.
[[gnu::noinline]] void Progress::drawSlowly() {
    Screen& screen = console_.screen;
    shown_.text = label_ + numberText(count_);
    screen.moveCursor(row_, spinnerColumn);
    screen.printText(spinnerByte(spinnerPhase_));
    screen.newLine();
    screen.moveCursor(row_, labelColumn);
    screen.printText(shown_.text);
    screen.newLine();
    shown_.colours = screen.colours();
    shown_.roomForADigit =
        row_ < Screen::rows &&
        shown_.text.size() <= static_cast<std::size_t>(Screen::columns - labelColumn);
    if (shown_.roomForADigit) {
        shown_.spinnerCell = Screen::cellIndex(row_, spinnerColumn);
        shown_.lastDigitCell =
            Screen::cellIndex(row_, labelColumn + static_cast<int>(shown_.text.size()) - 1);
    }
}

// The spinner and the count's digits that change, rewritten where they stand, when the number
// keeps its length; false when it grows by a digit.
bool Progress::carryInPlace() {
    std::string& text = shown_.text;
    const std::size_t changed = countUp(text);
    if (changed == std::string::npos) return false;
    Screen& screen = console_.screen;
    screen.rewriteByte(shown_.spinnerCell, spinner[static_cast<std::size_t>(spinnerPhase_)]);
    const std::size_t last = text.size() - 1;
    for (std::size_t i = changed; i <= last; ++i)
        screen.rewriteByte(shown_.lastDigitCell - (last - i), text[i]);
    return true;
}

void Progress::step() {
    if (spinnerPhase_ > 8) spinnerPhase_ = 1;
    // When nothing has touched the screen since the last step, only the bytes of the spinner
    // and of the digits that change are written. The cells keep the colours they were drawn in,
    // and the cursor stands where the last step left it (at the start of the next row), as a
    // full drawing would leave them.
    if (!drawnBefore() || !carryInPlace()) drawSlowly();
    shown_.version = console_.screen.version();

    ++count_;
    ++spinnerPhase_;
    console_.present();
}

void Progress::step(long long times) {
    if (times <= 0) return;
    if (spinnerPhase_ > 8) spinnerPhase_ = 1;
    if (times > 1) {
        // The steps before the last one leave only their count and the spinner's phase.
        count_ += times - 1;
        spinnerPhase_ = static_cast<int>((spinnerPhase_ - 1 + (times - 1)) % 8) + 1;
        shown_.roomForADigit = false;
    }
    step();
}

}  // namespace daytally
