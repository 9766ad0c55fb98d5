/*
 * Carries a run from its arguments to the finished display file. The arguments first become a list
 * of configuration file names; each is then found and read into a node, and all nodes go through
 * one scan and one writing phase. A failure leaves as an exception, while the shared note is
 * rewritten from step to step so that the trap can tell which file was in hand.
 */
#include "driver/run_sequence.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "common/file_system.h"
#include "common/release.h"
#include "common/run_error.h"
#include "common/text.h"
#include "configuration/configuration.h"
#include "configuration/configuration_name.h"
#include "display/display_file.h"
#include "driver/board_arguments.h"
#include "scan/board_scan.h"
#include "scan/scan_file.h"
#include "scan/scan_lock.h"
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

void switchToScanPhase(Screen& screen, Progress& progress) {
    screen.setColours(14, 2);
    progress.beginPhase(1, "Scanning [ ] Activity Log", "Reading Line:");
}

void switchToWritingPhase(Screen& screen, Progress& progress) {
    progress.clearTitle();
    screen.setColours(14, 4);
    progress.beginPhase(2, "Writing  [ ] Display File", "Writing Line:");
}

void showCompletionBox(Screen& screen) {
    statusLine(screen, 1, 14, 1, "         Completed!       ");
    statusLine(screen, 2, 15, 4, "     Daytally Log v1.0    ");
    // The other rows are 26 characters wide; the 18 blanks here leave 8 for the notice, and
    // another length would make the box uneven.
    statusLine(screen, 3, 11, 1,
               std::string(10, ' ') + std::string(releaseNotice) + std::string(8, ' '));
    statusLine(screen, 4, 15, 1, "  -== Omber Software ==-  ");
}

}  // namespace

BoardNode readRunConfiguration(const std::string& written, FailureNote& note) {
    // Filled before the search, so that a failure to find or read the file is already told with
    // this name.
    note = {"configuration file", written, "", "holds fewer than five lines"};
    BoardNode node{written, findConfigurationFile(written)};
    note.found = foundName(written, node.configurationPath);
    node.configurationFile = readConfiguration(node.configurationPath, node.settings);
    // The scan makes ACTSCAN.DAT anew, which would take the configuration file with it.
    if (namesTheScanFile(node.configurationPath)) {
        throw failureTold(error::accessDenied, "the configuration file " + written +
                                                   " is the scan file, which each run makes anew");
    }
    return node;
}

std::string commandTail(int argc, const char* const* argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

// Blanks at the end stay. A tail that is empty or all blanks gives an empty name, which
// findConfigurationFile refuses.
std::string writtenArgument(std::string_view tail) {
    const auto start = tail.find_first_not_of(' ');
    return std::string(start == std::string_view::npos ? "" : tail.substr(start));
}

// All or nothing: a single argument that names no file discards the whole list, and the caller
// then has to read the words as one name.
std::optional<std::vector<std::string>> boardConfigurations(int argc, const char* const* argv) {
    if (argc < 3) return std::nullopt;
    std::vector<std::string> names;
    std::vector<FileIdentity> files;
    for (int i = 1; i < argc; ++i) {
        const std::string path = resolveWrittenPath(argv[i]);
        struct stat info {};
        if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
            return std::nullopt;
        // Compared by identity and not by spelling, so two names for one file make one node, under
        // the name given first. "A.CFG A.CFG" therefore becomes a run of one.
        if (std::ranges::count(files, identityOf(info)) > 0) continue;
        files.push_back(identityOf(info));
        names.emplace_back(argv[i]);
    }
    return names;
}

// The order matters: a full board wins, then a partly mistyped one throws, and only what is left
// is joined into one name. A lone argument passes the first two untouched.
std::vector<std::string> runConfigurations(int argc, const char* const* argv) {
    if (auto board = boardConfigurations(argc, argv)) return std::move(*board);
    if (auto mistyped = mistypedBoard(argc, argv)) throw *mistyped;
    return {writtenArgument(commandTail(argc, argv))};
}

// The note stays local here, so a caller of this form gets the RunError without it.
void runDaytally(const std::string& written, Console& console, const Clock& clock) {
    FailureNote note;
    runDaytally(std::vector<std::string>{written}, console, clock, note);
}

void runDaytally(const std::vector<std::string>& configurations, Console& console,
                 const Clock& clock, FailureNote& note, const CommandOptions& options) {
    console.screen.clearScreen();
    // The form is reached only when "/C" is the sole name; beside other names it is treated as a
    // configuration file.
    if (configurations.size() == 1 && upperCaseText(configurations.front()) == "/C") {
        note = {"configuration file", "", "typed into the form", ""};
        runCreationForm(console);
        return;
    }
    // Every configuration file is read before the scan starts, so a bad one among several ends the
    // run before any log is scanned. The note then names the file that failed.
    std::vector<BoardNode> nodes;
    for (const std::string& written : configurations)
        nodes.push_back(readRunConfiguration(written, note));
    Progress progress(console);
    const auto presentNow = [&console] { console.presentNow(); };
    switchToScanPhase(console.screen, progress);
    noteScanFile(note);
    // The directory's turn on the scan file, held until the run ends.
    std::optional<ScanLock> scanLock;
    ProgressTally lines(progress);
    // The scan decides when to take the lock by calling the last function. The lock lives in this
    // function's scope, so it outlasts the scan and covers the writing phase too.
    ScannedDay day = scanActivityLog(nodes, options.day, clock,
                                     {lines, note, presentNow, [&] { scanLock.emplace(console); }});
    switchToWritingPhase(console.screen, progress);
    ProgressTally signOffs(progress, 1);
    writeDisplayFile(nodes, day, options.bulletin, {signOffs, note, presentNow});
    showCompletionBox(console.screen);
    // Set again because the writing phase was handed the same note, and a failing delete must be
    // told of the scan file.
    noteScanFile(note);
    // Deleted while the lock is still held, since scanLock is released only on return; otherwise
    // another run's new scan file could be the one removed. A run that throws earlier does not get
    // here.
    deleteFile(scanFileName);
}

}  // namespace daytally
