#pragma once

#include <string>

#include "console/console.h"

namespace daytally {

// The spinner and line count shown while the log is read and the display file written.
struct Progress {
    int spinnerPhase = 1;
    long long progressCount = 1;
    int progressRow = 1;
    std::string progressLabel = "Reading Line:";
};

// Draws the spinner at column 11 and the label and count at column 40, then advances.
void showProgress(Progress& progress, Console& console);

}  // namespace daytally
