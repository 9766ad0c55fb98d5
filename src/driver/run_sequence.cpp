#include "driver/run_sequence.h"

#include "common/file_system.h"
#include "common/release.h"
#include "common/run_error.h"
#include "common/text.h"
#include "display/display_file.h"
#include "configuration/configuration.h"
#include "configuration/configuration_name.h"
#include "scan/run.h"
#include "scan/scan_file.h"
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

}  // namespace

void switchToScanPhase(Run& run) {
    run.console.screen.setColours(14, 2);
    run.progress.beginPhase(1, "Scanning [ ] Activity Log", "Reading Line:");
}

void switchToWritingPhase(Run& run) {
    run.progress.clearTitle();
    run.console.screen.setColours(14, 4);
    run.progress.beginPhase(2, "Writing  [ ] Display File", "Writing Line:");
}

void showCompletionBox(Screen& screen) {
    statusLine(screen, 1, 14, 1, "         Completed!       ");
    statusLine(screen, 2, 15, 4, "     Daytally Log v1.0    ");
    statusLine(screen, 3, 11, 1,
               std::string(10, ' ') + std::string(releaseNotice) + std::string(8, ' '));
    statusLine(screen, 4, 15, 1, "  -== Omber Software ==-  ");
}

void readRunConfiguration(Run& run, const std::string& written) {
    run.note = {"configuration file", written, "", "holds fewer than five lines"};
    run.configurationPath = findConfigurationFile(written);
    run.configurationName = written;
    run.note.found = foundName(written, run.configurationPath);
    run.configurationFile = readConfiguration(run.configurationPath, run.settings);
    // The scan makes ACTSCAN.DAT anew, which would take the configuration file with it.
    if (namesTheScanFile(run.configurationPath)) {
        throw failureTold(error::accessDenied, "the configuration file " + written +
                                                   " is the scan file, which each run makes anew");
    }
}

std::string commandTail(int argc, const char* const* argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

std::string writtenArgument(std::string_view tail) {
    const auto start = tail.find_first_not_of(' ');
    return std::string(start == std::string_view::npos ? "" : tail.substr(start));
}

void runDaytally(const std::string& written, Console& console, const Clock& clock) {
    FailureNote note;
    runDaytally(written, console, clock, note);
}

void takeOptions(Run& run, const CommandOptions& options) {
    run.day = options.day;
    run.bulletinPath = options.bulletin;
}

void runDaytally(const std::string& written, Console& console, const Clock& clock,
                 FailureNote& note, const CommandOptions& options) {
    console.screen.clearScreen();
    if (upperCaseText(written) == "/C") {
        note = {"configuration file", "", "typed into the form", ""};
        runCreationForm(console);
        return;
    }
    Run run{{}, {}, Progress(console), console, clock, note};
    takeOptions(run, options);
    readRunConfiguration(run, written);
    switchToScanPhase(run);
    noteScanFile(run);
    scanActivityLog(run);
    switchToWritingPhase(run);
    writeDisplayFile(run);
    showCompletionBox(console.screen);
    noteScanFile(run);
    deleteFile(scanFileName);
}

}  // namespace daytally
