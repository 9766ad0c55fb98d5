#include "scan/progress.h"

#include <array>
#include <cstring>

#include "common/text.h"

namespace daytally {

namespace {

constexpr std::array<char, 9> spinner = {0, '\xB3', '/', '\xC4', '\\', '\xB3', '/', '\xC4', '\\'};
constexpr int spinnerColumn = 11;
constexpr int labelColumn = 40;

// Adds one to the decimal number at the end of `text`, which a blank precedes. Returns where
// the digits that changed begin, or npos when the number grew by a digit.
std::size_t countUp(std::string& text) {
    std::size_t at = text.size();
    while (text[at - 1] == '9')
        text[--at] = '0';
    if (text[at - 1] == ' ') {
        text.insert(at, 1, '1');
        return std::string::npos;
    }
    ++text[at - 1];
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
// row it would draw on (one above the last), and the count follows on from the one drawn.
bool drawnBefore(const Progress& progress, const Screen& screen) {
    const ProgressText& shown = progress.shown;
    return shown.count > 0 && progress.progressCount == shown.count + 1 &&
           progress.progressRow == shown.row && progress.progressRow < Screen::rows &&
           screen.version() == shown.version && screen.colours() == shown.colours &&
           sameText(shown.label, progress.progressLabel);
}

void remember(ProgressText& shown, long long count, int row, const Screen& screen) {
    shown.count = count;
    shown.row = row;
    shown.version = screen.version();
    shown.colours = screen.colours();
}

std::string_view spinnerByte(int phase) {
    return {&spinner[static_cast<std::size_t>(phase)], 1};
}

}  // namespace

void showProgress(Progress& progress, Console& console) {
    if (progress.spinnerPhase > 8) progress.spinnerPhase = 1;
    Screen& screen = console.screen;
    ProgressText& shown = progress.shown;
    const int row = progress.progressRow;
    // Once per line of the log: when the rest is known to stand on the screen already, only
    // the spinner and the digits that change are drawn, leaving the screen as a full drawing
    // would (the cursor at the start of the next row).
    if (drawnBefore(progress, screen)) {
        const std::size_t changed = countUp(shown.text);
        screen.overwrite(row, spinnerColumn, spinnerByte(progress.spinnerPhase));
        if (changed != std::string::npos) {
            screen.overwrite(row, labelColumn + static_cast<int>(changed),
                             std::string_view(shown.text).substr(changed));
        } else {
            screen.overwrite(row, labelColumn, shown.text);
        }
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
    remember(shown, progress.progressCount, row, screen);

    ++progress.progressCount;
    ++progress.spinnerPhase;
    console.present();
}

}  // namespace daytally
