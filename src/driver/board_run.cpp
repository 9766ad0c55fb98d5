#include "driver/board_run.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/file_system.h"
#include "display/board_merge.h"
#include "driver/configuration.h"
#include "driver/run_sequence.h"
#include "scan/board_scan.h"
#include "scan/run.h"
#include "scan/scan_file.h"
#include "scan/scan_lock.h"

namespace daytally {

std::optional<std::vector<std::string>> boardConfigurations(int argc, const char* const* argv) {
    if (argc < 3) return std::nullopt;
    std::vector<std::string> paths;
    std::vector<FileIdentity> files;
    for (int i = 1; i < argc; ++i) {
        const std::string path = resolveWrittenPath(argv[i]);
        struct stat info {};
        if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
            return std::nullopt;
        if (std::ranges::count(files, identityOf(info)) > 0) continue;
        files.push_back(identityOf(info));
        paths.push_back(path);
    }
    return paths;
}

void runBoard(const std::vector<std::string>& configurations, Console& console, const Clock& clock,
              FailureNote& note) {
    console.screen.clearScreen();
    Run run{{}, {}, Progress(console), console, clock, note};
    std::vector<BoardNode> nodes;
    for (const std::string& path : configurations) {
        BoardNode node{path};
        note = {"configuration file", path, "", "holds fewer than five lines"};
        node.configurationFile = readConfiguration(path, node.settings);
        if (namesTheScanFile(path)) {
            throw failureTold(
                error::accessDenied,
                "the configuration file " + path + " is the scan file, which each run makes anew");
        }
        nodes.push_back(std::move(node));
    }
    switchToScanPhase(run);
    noteScanFile(run);
    const ScanLock lock(console);
    scanBoardLogs(run, nodes);
    switchToWritingPhase(run);
    writeBoardDisplayFile(run, nodes);
    showCompletionBox(console.screen);
    noteScanFile(run);
    deleteFile(scanFileName);
}

}  // namespace daytally
