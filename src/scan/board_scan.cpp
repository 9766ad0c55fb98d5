#include "scan/board_scan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/run_error.h"
#include "scan/scan_file.h"
#include "scan/shared_log.h"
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
        // A log that an earlier node names as well is that node's.
        if (!logs[i].open()) continue;
        keep.push_back(nodes[i].activityLog);
        struct stat info {};
        if (fstat(logs[i].get(), &info) != 0) throw RunError{errorCodeFor(errno), errno};
        mode &= info.st_mode;
        groups.push_back(info.st_gid);
    }
    noteScanFile(run);
    FileDescriptor file = createScanFile(mode, keep, groups);
    // A log opened by a name that led to the scan file would read back what the scan writes.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (logs[i].open() && nodes[i].activityLog == identityOf(file.get()))
            refuseScanFileAsLog(nodes[i]);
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
    std::vector<std::string> logPaths;
    for (const BoardNode& node : nodes)
        logPaths.push_back(activityLogPathOf(node.settings));
    const auto namedBefore = logsNamedBefore(logPaths);
    // Every log is opened before the directory's turn is taken: a log that waits for its writer
    // holds up its own run only, never another run of the directory. A log is read once, for
    // the first node that names it; the others add no part of their own.
    std::vector<FileDescriptor> logs(nodes.size());
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (namedBefore[index]) continue;
        BoardNode& node = nodes[index];
        enterNode(run, node);
        logs[index] = openActivityLogFile(run, logPaths[index]);
        node.activityLog = run.activityLog;
        if (namesTheScanFile(logPaths[index])) refuseScanFileAsLog(node);
    }
    if (!run.scanLock) run.scanLock.emplace(run.console);
    FileDescriptor file = createBoardScanFile(run, nodes, logs);
    LineWriter scanFile(file.get());
    scanFile.describeAs(subjectOf(run.note));
    // One tally for all the logs: the count runs on from one log to the next.
    ProgressTally tally(run.progress);
    scanFile.beforeWriting([&tally] { tally.show(); });
    readRunDate(run);
    bool anyToday = false;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (namedBefore[index]) continue;
        BoardNode& node = nodes[index];
        enterNode(run, node);
        const std::string& logPath = logPaths[index];
        const std::unique_ptr<LineReader> log =
            readActivityLog(run, tally, logPath, std::move(logs[index]));
        // Each part starts over on its own, never cutting into the parts before it.
        node.partStart = lseek(file.get(), 0, SEEK_CUR);
        anyToday = copyTodayToScanFile(run, *log, logPath, tally, scanFile, file.get(),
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
