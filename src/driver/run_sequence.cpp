#include "driver/run_sequence.h"

#include "common/file_system.h"
#include "common/release.h"
#include "common/text.h"
#include "display/body_thread.h"
#include "display/display_file.h"
#include "driver/configuration.h"
#include "driver/run.h"
#include "scan/scan_lock.h"
#include "scan/today_filter.h"
#include "setup/creation_form.h"

namespace daytally {

namespace {

// Colours, then one line at column 1 of `row`.
void statusLine(Screen& screen, int row, int foreground, int background, std::string_view text) {
    screen.setColours(foreground, background);
    screen.moveCursor(row, 1);
    screen.printText(text);
    screen.newLine();
}

void switchToWritingPhase(Run& run) {
    run.progress.progressRow = 2;
    run.progress.progressLabel = "Writing Line:";
    run.progress.progressCount = 1;
    Screen& screen = run.console.screen;
    screen.moveCursor(1, 1);
    screen.printText(std::string(25, ' '));
    screen.newLine();
    statusLine(screen, 2, 14, 4, "Writing  [ ] Display File");
}

void showCompletionBox(Screen& screen) {
    statusLine(screen, 1, 14, 1, "         Completed!       ");
    statusLine(screen, 2, 15, 4, "     Daytally Log v1.0    ");
    statusLine(screen, 3, 11, 1,
               std::string(10, ' ') + std::string(releaseNotice) + std::string(8, ' '));
    statusLine(screen, 4, 15, 1, "  -== Omber Software ==-  ");
}

}  // namespace

std::string commandTail(int argc, const char* const* argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

std::string commandArgument(std::string_view tail) {
    const auto start = tail.find_first_not_of(' ');
    return upperCaseText(start == std::string_view::npos ? "" : tail.substr(start));
}

void runDaytally(const std::string& argument, Console& console, const Clock& clock) {
    console.screen.clearScreen();
    if (argument == "/C") {
        runCreationForm(console);
        return;
    }
    Run run{{}, {}, {}, console, clock};
    readConfiguration(argument, run.settings);
    statusLine(console.screen, 1, 14, 2, "Scanning [ ] Activity Log");
    const ScanLock lock;
    // The caller lines are made while the scan runs, from the scan file as it grows.
    BodyThread body(run.settings, clock);
    scanActivityLog(run.settings, run.counters, run.progress, console, clock, &body);
    switchToWritingPhase(run);
    writeDisplayFile(run.settings, run.counters, run.progress, console, clock, &body);
    showCompletionBox(console.screen);
    deleteFile(scanFileName);
}

}  // namespace daytally
