#include "scan/progress.h"

#include <array>
#include <charconv>

namespace daytally {

namespace {
constexpr std::array<char, 9> spinner = {0, '\xB3', '/', '\xC4', '\\', '\xB3', '/', '\xC4', '\\'};
}  // namespace

void showProgress(Progress& progress, Console& console) {
    if (progress.spinnerPhase > 8) progress.spinnerPhase = 1;
    Screen& screen = console.screen;
    screen.moveCursor(progress.progressRow, 11);
    screen.printText(std::string_view(&spinner[progress.spinnerPhase], 1));
    screen.newLine();
    screen.moveCursor(progress.progressRow, 40);
    // Label and number text built on the stack: this runs once per log line.
    std::array<char, 64> text{};
    const auto label = std::string_view(progress.progressLabel).substr(0, 40);
    std::size_t length = label.copy(text.data(), label.size());
    text[length++] = ' ';
    length = static_cast<std::size_t>(
        std::to_chars(text.data() + length, text.data() + text.size(), progress.progressCount).ptr -
        text.data());
    screen.printText(std::string_view(text.data(), length));
    screen.newLine();
    ++progress.progressCount;
    ++progress.spinnerPhase;
    console.present();
}

}  // namespace daytally
