#include "scan/progress.h"

#include <array>
#include <cstring>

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

template <typename Word>
Word load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Compared inline, as it is asked once per line: a label is mostly 8 to 16 characters.
bool sameText(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8 || n > 16) return a == b;
    return load<std::uint64_t>(a.data()) == load<std::uint64_t>(b.data()) &&
           load<std::uint64_t>(a.data() + n - 8) == load<std::uint64_t>(b.data() + n - 8);
}

// The screen still holds what the last call drew, in the colours it would draw now, on the
// row it would draw on (one above the last), with room for one more digit in the row, and the
// count follows on from the one drawn.
bool drawnBefore(const Progress& progress, const Screen& screen) {
    const ProgressText& shown = progress.shown;
    return shown.count > 0 && progress.progressCount == shown.count + 1 &&
           progress.progressRow == shown.row && progress.progressRow < Screen::rows &&
           shown.text.size() <= static_cast<std::size_t>(Screen::columns - labelColumn) &&
           screen.version() == shown.version && screen.colours() == shown.colours &&
           sameText(shown.label, progress.progressLabel);
}

std::string_view spinnerByte(int phase) {
    return {&spinner[static_cast<std::size_t>(phase)], 1};
}

// Whatever more than the last digit has to be drawn: the digits that change when the rest is
// known to stand on the screen already, or else the spinner and the label with its count.
[[gnu::noinline]] void drawSlowly(Progress& progress, Screen& screen) {
    ProgressText& shown = progress.shown;
    const int row = progress.progressRow;
    const std::size_t changed =
        drawnBefore(progress, screen) ? countUp(shown.text) : std::string::npos;
    if (changed != std::string::npos) {
        screen.overwrite(row, spinnerColumn, spinnerByte(progress.spinnerPhase));
        screen.overwrite(row, labelColumn + static_cast<int>(changed),
                         std::string_view(shown.text).substr(changed));
        screen.moveCursor(row + 1, 1);
    } else {
        shown.label = progress.progressLabel;
        shown.text = shown.label + numberText(progress.progressCount);
        screen.moveCursor(row, spinnerColumn);
        screen.printText(spinnerByte(progress.spinnerPhase));
        screen.newLine();
        screen.moveCursor(row, labelColumn);
        screen.printText(shown.text);
        screen.newLine();
    }
    shown.row = row;
    shown.colours = screen.colours();
}

}  // namespace

void showProgress(Progress& progress, Console& console) {
    if (progress.spinnerPhase > 8) progress.spinnerPhase = 1;
    Screen& screen = console.screen;
    ProgressText& shown = progress.shown;
    // Once per line of the log: when the rest is known to stand on the screen already and only
    // the last digit changes, just it and the spinner are drawn, leaving the screen as a full
    // drawing would (the cursor at the start of the next row).
    if (drawnBefore(progress, screen) && shown.text.back() != '9') {
        const int row = progress.progressRow;
        const char lastDigit = ++shown.text.back();
        screen.overwriteCell(row, spinnerColumn,
                             spinner[static_cast<std::size_t>(progress.spinnerPhase)]);
        screen.overwriteCell(row, labelColumn + static_cast<int>(shown.text.size()) - 1, lastDigit);
        screen.moveCursor(row + 1, 1);
    } else {
        drawSlowly(progress, screen);
    }
    shown.count = progress.progressCount;
    shown.version = screen.version();

    ++progress.progressCount;
    ++progress.spinnerPhase;
    console.present();
}

}  // namespace daytally
