#include "driver/board_run.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/file_system.h"
#include "common/text.h"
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

CheckResult checkBoard(const std::vector<std::string>& configurations, const Clock& clock) {
    std::vector<CheckResult> nodes;
    CheckResult board;
    for (std::size_t i = 0; i < configurations.size(); ++i) {
        nodes.push_back(checkConfiguration(configurations[i], clock));
        board.report += "node " + std::to_string(i + 1) + ", " + configurations[i] + ":\n" +
                        nodes.back().report;
        board.ownFiles.insert(board.ownFiles.end(), nodes.back().ownFiles.begin(),
                              nodes.back().ownFiles.end());
    }
    // In the order the run meets them: every configuration file, then the logs one by one.
    for (const CheckResult& node : nodes) {
        if (board.status == 0) board.status = node.configurationStatus;
    }
    for (const CheckResult& node : nodes) {
        if (board.status == 0) board.status = node.inputStatus;
    }
    const bool today = std::ranges::any_of(nodes, [](const CheckResult& node) {
        return node.configurationStatus == 0 && node.mayHoldToday;
    });
    if (board.status == 0 && !today) board.status = error::readPastEnd;
    board.report += "board bulletin:\n";
    if (nodes.front().configurationStatus == 0) {
        const CheckResult display =
            checkDisplayFileOf(nodes.front().settings, nodes.front().origin, board.ownFiles);
        board.report += display.report;
        if (board.status == 0) board.status = display.status;
    }
    if (!today) board.report += "no node's activity log holds a line of today\n";
    board.report += board.status == 0
                        ? "everything is in place for the board\n"
                        : "the board run would end with error" + numberText(board.status) + "\n";
    return board;
}

}  // namespace daytally
