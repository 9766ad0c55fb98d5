#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"

namespace daytally {

// The decimal digits of a count.
struct CountDigits {
    std::array<char, 24> text{};
    std::size_t length = 0;
};

// What showProgress last put on the screen, so that the next call writes only what changed.
struct ProgressDrawing {
    std::uint64_t screenVersion = 0;  // the screen's version right after drawing; 0: nothing
    int row = 0;
    int foreground = -1;
    int background = -1;
    std::string label;
    long long count = 0;
    CountDigits digits;
};

// The spinner and line count shown while the log is read and the display file written.
struct Progress {
    int spinnerPhase = 1;
    long long progressCount = 1;
    int progressRow = 1;
    std::string progressLabel = "Reading Line:";
    ProgressDrawing drawn{};
};

// Draws the spinner at column 11 and the label and count at column 40, then advances.
void showProgress(Progress& progress, Console& console);

}  // namespace daytally
