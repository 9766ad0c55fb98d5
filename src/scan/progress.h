#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"

namespace daytally {

// The label and count text last drawn, and where and how, so that the next count is its digits
// counted up rather than converted and drawn afresh for every line.
struct ProgressText {
    std::string label;
    long long count = 0;  // 0: nothing drawn yet
    std::string text;     // the label followed by the number text of the count
    int row = 0;
    std::uint64_t version = 0;  // the screen's version right after the drawing
    std::uint8_t colours = 0;
};

// The spinner and line count shown while the log is read and the display file written.
struct Progress {
    int spinnerPhase = 1;
    long long progressCount = 1;
    int progressRow = 1;
    std::string progressLabel = "Reading Line:";
    ProgressText shown{};
};

// Draws the spinner at column 11 and the label and count at column 40, then advances.
void showProgress(Progress& progress, Console& console);

}  // namespace daytally
