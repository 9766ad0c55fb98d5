#include "scan/progress.h"

#include <algorithm>
#include <charconv>

namespace daytally {

namespace {

constexpr std::array<char, 9> spinner = {0, '\xB3', '/', '\xC4', '\\', '\xB3', '/', '\xC4', '\\'};
constexpr int labelColumn = 40;

// True when the screen still shows exactly what the last call drew, in the colours now set,
// so that only the changed digits need writing.
bool drawingStands(const ProgressDrawing& drawn, const Progress& progress, const Screen& screen,
                   std::size_t textLength) {
    return drawn.screenVersion != 0 && drawn.screenVersion == screen.version() &&
           drawn.row == progress.progressRow && drawn.row < Screen::rows &&
           drawn.foreground == screen.foreground() && drawn.background == screen.background() &&
           drawn.label == progress.progressLabel &&
           labelColumn + static_cast<int>(textLength) - 1 <= Screen::columns;
}

}  // namespace

void showProgress(Progress& progress, Console& console) {
    if (progress.spinnerPhase > 8) progress.spinnerPhase = 1;
    Screen& screen = console.screen;
    ProgressDrawing& drawn = progress.drawn;

    // The label, a blank and the digits, built on the stack: this runs once per log line.
    std::array<char, 24> digits{};
    const auto digitCount = static_cast<std::size_t>(
        std::to_chars(digits.data(), digits.data() + digits.size(), progress.progressCount).ptr -
        digits.data());
    const std::string_view label = std::string_view(progress.progressLabel).substr(0, 40);
    const std::size_t textLength = label.size() + 1 + digitCount;

    const bool incremental = drawingStands(drawn, progress, screen, textLength);
    screen.moveCursor(progress.progressRow, 11);
    screen.printText(
        std::string_view(&spinner[static_cast<std::size_t>(progress.spinnerPhase)], 1));
    screen.newLine();
    if (incremental) {
        // The label and the leading digits that did not change are on the screen already.
        const auto same = static_cast<std::size_t>(
            std::mismatch(digits.begin(), digits.begin() + static_cast<long>(digitCount),
                          drawn.digits.begin(),
                          drawn.digits.begin() + static_cast<long>(drawn.digitCount))
                .first -
            digits.begin());
        screen.moveCursor(progress.progressRow,
                          labelColumn + static_cast<int>(label.size() + 1 + same));
        screen.printText(std::string_view(digits.data() + same, digitCount - same));
    } else {
        std::array<char, 64> text{};
        std::size_t length = label.copy(text.data(), label.size());
        text[length++] = ' ';
        std::copy_n(digits.begin(), digitCount, text.begin() + static_cast<long>(length));
        screen.moveCursor(progress.progressRow, labelColumn);
        screen.printText(std::string_view(text.data(), textLength));
    }
    screen.newLine();

    drawn.screenVersion = screen.version();
    drawn.row = progress.progressRow;
    drawn.foreground = screen.foreground();
    drawn.background = screen.background();
    if (drawn.label != progress.progressLabel) drawn.label = progress.progressLabel;
    drawn.digits = digits;
    drawn.digitCount = digitCount;

    ++progress.progressCount;
    ++progress.spinnerPhase;
    console.present();
}

}  // namespace daytally
