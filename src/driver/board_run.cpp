/*
 * Runs several nodes as one: the arguments are reduced to distinct files, then a single Run reads
 * each configuration into a list of nodes, from which the logs are scanned and the one bulletin is
 * written.
 */
#include "driver/board_run.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/file_system.h"
#include "common/text.h"
#include "display/board_merge.h"
#include "configuration/configuration.h"
#include "driver/run_sequence.h"
#include "scan/board_scan.h"
#include "scan/run.h"
#include "scan/scan_file.h"

namespace daytally {

std::optional<std::vector<std::string>> boardConfigurations(int argc, const char* const* argv) {
    if (argc < 3) return std::nullopt;
    std::vector<std::string> names;
    std::vector<FileIdentity> files;
    for (int i = 1; i < argc; ++i) {
        const std::string path = resolveWrittenPath(argv[i]);
        struct stat info {};
        if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
            return std::nullopt;
        // Compared by identity, so another spelling or a link is dropped too; one file named twice
        // gives a single name.
        if (std::ranges::count(files, identityOf(info)) > 0) continue;
        files.push_back(identityOf(info));
        names.emplace_back(argv[i]);
    }
    return names;
}

void runBoard(const std::vector<std::string>& configurations, Console& console, const Clock& clock,
              FailureNote& note, const CommandOptions& options) {
    console.screen.clearScreen();
    Run run{{}, {}, Progress(console), console, clock, note};
    takeOptions(run, options);
    std::vector<BoardNode> nodes;
    for (const std::string& written : configurations) {
        // The nodes share one Run, so the settings of the node before are cleared.
        run.settings = {};
        readRunConfiguration(run, written);
        nodes.push_back(
            {run.configurationName, run.configurationPath, run.configurationFile, run.settings});
    }
    // Every configuration has been read by now, so a bad one ends the run before any log is
    // scanned.
    switchToScanPhase(run);
    noteScanFile(run);
    scanBoardLogs(run, nodes);
    switchToWritingPhase(run);
    writeBoardDisplayFile(run, nodes);
    showCompletionBox(console.screen);
    // Noted anew, so that a failed deletion is told of the scan file.
    noteScanFile(run);
    deleteFile(scanFileName);
}

}  // namespace daytally
