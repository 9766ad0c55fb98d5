#include "scan/board_scan.h"

#include <sys/stat.h>

#include <optional>

#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/run_error.h"
#include "scan/scan_file.h"
#include "scan/today_filter.h"

namespace daytally {

namespace {

// The scan file is made anew once for all nodes: no node's log may be it, and no node's
// configuration file or log may lose its last name to it. Its lines are every node's, so it keeps
// to the permission bits that all the logs share.
int createBoardScanFile(Run& run, const std::vector<BoardNode>& nodes, int firstLog) {
    std::vector<FileIdentity> keep;
    mode_t mode = fileMode(firstLog) & 0777;
    for (const BoardNode& node : nodes) {
        const std::string logPath = activityLogPathOf(node.settings);
        if (namesTheScanFile(logPath)) {
            throw failureTold(error::accessDenied, "the activity log of " + node.configurationPath +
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
        names += (names.empty() ? "" : ", ") + node.configurationPath;
    return names;
}

}  // namespace

void enterNode(Run& run, const BoardNode& node) {
    run.settings = node.settings;
    run.configurationPath = node.configurationPath;
    run.configurationFile = node.configurationFile;
    run.activityLog = node.activityLog;
}

void scanBoardLogs(Run& run, std::vector<BoardNode>& nodes) {
    // One tally for all the logs: the count runs on from one log to the next.
    ProgressTally tally(run.progress);
    std::optional<LineWriter> scanFile;
    bool anyToday = false;
    for (BoardNode& node : nodes) {
        enterNode(run, node);
        const auto log = openActivityLog(run, tally, activityLogPathOf(run.settings));
        node.activityLog = run.activityLog;
        if (!scanFile) {
            scanFile.emplace(createBoardScanFile(run, nodes, log->fd()));
            scanFile->describeAs(subjectOf(run.note));
            run.today = run.clock.today();
        }
        noteFile(run, "activity log", run.settings.activityLogPath, 1);
        scanFile->flush();
        node.partStart = scanFile->bytesWritten();
        anyToday = copyTodaysPart(run, *log, *scanFile, tally) || anyToday;
        scanFile->flush();
        node.partLength = scanFile->bytesWritten() - node.partStart;
        log->close();
    }
    tally.show();
    if (!anyToday) {
        throw failureTold(error::readPastEnd, "the activity logs of " + configurationNames(nodes) +
                                                  " hold no line of today (" +
                                                  run.today.substr(0, 2) + "/" +
                                                  run.today.substr(3, 2) + ")");
    }
    run.scanFile = FileDescriptor(scanFile->release());
}

}  // namespace daytally
