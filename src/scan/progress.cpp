#include "scan/progress.h"

#include <array>

#include "common/text.h"

namespace daytally {

namespace {

constexpr std::array<char, 9> spinner = {0, '\xB3', '/', '\xC4', '\\', '\xB3', '/', '\xC4', '\\'};
constexpr int spinnerColumn = 11;
constexpr int labelColumn = 40;

// Adds one to the decimal number at the end of `text`, which a blank precedes.
void countUp(std::string& text) {
    std::size_t at = text.size();
    while (text[at - 1] == '9')
        text[--at] = '0';
    if (text[at - 1] == ' ') {
        text.insert(at, 1, '1');
    } else {
        ++text[at - 1];
    }
}

// The label followed by the number text of the count.
std::string_view progressText(const Progress& progress, ProgressText& shown) {
    const long long count = progress.progressCount;
    if (shown.count > 0 && count == shown.count + 1 && shown.label == progress.progressLabel) {
        countUp(shown.text);
    } else {
        shown.label = progress.progressLabel;
        shown.text = shown.label + numberText(count);
    }
    shown.count = count;
    return shown.text;
}

}  // namespace

void showProgress(Progress& progress, Console& console) {
    if (progress.spinnerPhase > 8) progress.spinnerPhase = 1;
    Screen& screen = console.screen;
    const int row = progress.progressRow;

    screen.moveCursor(row, spinnerColumn);
    screen.printText(
        std::string_view(&spinner[static_cast<std::size_t>(progress.spinnerPhase)], 1));
    screen.newLine();
    screen.moveCursor(row, labelColumn);
    screen.printText(progressText(progress, progress.shown));
    screen.newLine();

    ++progress.progressCount;
    ++progress.spinnerPhase;
    console.present();
}

}  // namespace daytally
