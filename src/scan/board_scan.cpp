#include "scan/board_scan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/run_error.h"
#include "scan/scan_file.h"
#include "scan/today_filter.h"

namespace daytally {

namespace {

[[noreturn]] void refuseScanFileAsLog(const BoardNode& node) {
    throw failureTold(error::accessDenied, "the activity log of " + node.configurationName +
                                               " is the scan file " + std::string(scanFileName) +
                                               ", which each run makes anew");
}

// The scan file is made anew once for all nodes: no node's log may be it, and no node's
// configuration file or log may lose its last name to it. Its lines are every node's, so it keeps
// to the permission bits that all the logs share, and to their group.
FileDescriptor createBoardScanFile(Run& run, const std::vector<BoardNode>& nodes,
                                   const std::vector<FileDescriptor>& logs) {
    std::vector<FileIdentity> keep;
    std::vector<gid_t> groups;
    mode_t mode = 0777;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        keep.push_back(nodes[i].configurationFile);
        keep.push_back(nodes[i].activityLog);
        struct stat info {};
        if (fstat(logs[i].get(), &info) != 0) throw RunError{errorCodeFor(errno), errno};
        mode &= info.st_mode;
        groups.push_back(info.st_gid);
    }
    noteScanFile(run);
    FileDescriptor file = createScanFile(mode, keep, groups);
    // A log opened by a name that led to the scan file would read back what the scan writes.
    for (const BoardNode& node : nodes) {
        if (node.activityLog == identityOf(file.get())) refuseScanFileAsLog(node);
    }
    return file;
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
    // Every log is opened before the directory's turn is taken: a log that waits for its writer
    // holds up its own run only, never another run of the directory.
    std::vector<FileDescriptor> logs;
    for (BoardNode& node : nodes) {
        enterNode(run, node);
        logs.push_back(openActivityLogFile(run, activityLogPathOf(run.settings)));
        node.activityLog = run.activityLog;
        if (namesTheScanFile(activityLogPathOf(node.settings))) refuseScanFileAsLog(node);
    }
    if (!run.scanLock) run.scanLock.emplace(run.console);
    FileDescriptor file = createBoardScanFile(run, nodes, logs);
    LineWriter scanFile(file.get());
    scanFile.describeAs(subjectOf(run.note));
    // One tally for all the logs: the count runs on from one log to the next.
    ProgressTally tally(run.progress);
    scanFile.beforeWriting([&tally] { tally.show(); });
    run.today = run.clock.today();
    bool anyToday = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        BoardNode& node = nodes[i];
        enterNode(run, node);
        const std::string logPath = activityLogPathOf(run.settings);
        const std::unique_ptr<LineReader> log =
            readActivityLog(run, tally, logPath, std::move(logs[i]));
        // Each part starts over on its own, never cutting into the parts before it.
        node.partStart = lseek(file.get(), 0, SEEK_CUR);
        anyToday = copyTodayToScanFile(run, *log, logPath, tally, scanFile, file.get(),
                                       node.partStart, NoLineOfToday::AddsNothing) > 0 ||
                   anyToday;
        node.partLength = lseek(file.get(), 0, SEEK_CUR) - node.partStart;
    }
    if (!anyToday) {
        throw failureTold(error::readPastEnd, "the activity logs of " + configurationNames(nodes) +
                                                  " hold no line of today (" +
                                                  run.today.substr(0, 2) + "/" +
                                                  run.today.substr(3, 2) + ")");
    }
    run.scanFileLength = lseek(file.get(), 0, SEEK_CUR);
    run.scanFile = std::move(file);
}

}  // namespace daytally
