#include "scan/board_scan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/run_error.h"
#include "scan/scan_file.h"
#include "scan/shared_log.h"
#include "scan/today_filter.h"

namespace daytally {

namespace {

// The scan file is made anew once for all nodes: no node's log may be it, and no node's
// configuration file or log may lose its last name to it. Its lines are every node's, so it keeps
// to the permission bits that all the logs share.
FileDescriptor createBoardScanFile(Run& run, const std::vector<BoardNode>& nodes, int firstLog) {
    std::vector<FileIdentity> keep;
    mode_t mode = fileMode(firstLog) & 0777;
    for (const BoardNode& node : nodes) {
        const std::string logPath = activityLogPathOf(node.settings);
        if (namesTheScanFile(logPath)) {
            throw failureTold(error::accessDenied, "the activity log of " + node.configurationName +
                                                       " is the scan file " +
                                                       std::string(scanFileName) +
                                                       ", which each run makes anew");
        }
        keep.push_back(node.configurationFile);
        struct stat info {};
        if (stat(logPath.c_str(), &info) == 0) {
            keep.push_back(identityOf(info));
            mode &= info.st_mode;
        }
    }
    noteScanFile(run);
    return createScanFile(mode, keep);
}

std::string configurationNames(const std::vector<BoardNode>& nodes) {
    std::string names;
    for (const BoardNode& node : nodes)
        names += (names.empty() ? "" : ", ") + node.configurationName;
    return names;
}

}  // namespace

void enterNode(Run& run, const BoardNode& node) {
    run.settings = node.settings;
    run.configurationName = node.configurationName;
    run.configurationPath = node.configurationPath;
    run.configurationFile = node.configurationFile;
    run.activityLog = node.activityLog;
}

void scanBoardLogs(Run& run, std::vector<BoardNode>& nodes) {
    // One tally for all the logs: the count runs on from one log to the next.
    ProgressTally tally(run.progress);
    FileDescriptor file;
    std::optional<LineWriter> scanFile;
    bool anyToday = false;
    std::vector<std::string> logPaths;
    for (const BoardNode& node : nodes)
        logPaths.push_back(activityLogPathOf(node.settings));
    const auto namedBefore = logsNamedBefore(logPaths);
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        // Read once, for the first node that names it; the others add no part of their own.
        if (namedBefore[index]) continue;
        BoardNode& node = nodes[index];
        enterNode(run, node);
        const std::string logPath = activityLogPathOf(run.settings);
        const std::unique_ptr<LineReader> log = openActivityLog(run, tally, logPath);
        node.activityLog = run.activityLog;
        if (!scanFile) {
            // As in a single run, the turn is taken once the first log is open: a log that
            // waits for its writer holds up no other run of the directory meanwhile.
            if (!run.scanLock) run.scanLock.emplace(run.console);
            file = createBoardScanFile(run, nodes, log->fd());
            scanFile.emplace(file.get());
            scanFile->describeAs(subjectOf(run.note));
            scanFile->beforeWriting([&tally] { tally.show(); });
            readRunDate(run);
        }
        // Each part starts over on its own, never cutting into the parts before it.
        node.partStart = lseek(file.get(), 0, SEEK_CUR);
        anyToday = copyTodayToScanFile(run, *log, logPath, tally, *scanFile, file.get(),
                                       node.partStart, NoLineOfToday::AddsNothing) > 0 ||
                   anyToday;
        node.partLength = lseek(file.get(), 0, SEEK_CUR) - node.partStart;
    }
    if (!anyToday) {
        throw failureTold(error::readPastEnd, "the activity logs of " + configurationNames(nodes) +
                                                  " hold no line of " + dayWords(run));
    }
    run.scanFileLength = lseek(file.get(), 0, SEEK_CUR);
    run.scanFile = std::move(file);
}

}  // namespace daytally
