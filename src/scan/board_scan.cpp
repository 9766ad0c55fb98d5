#include "scan/board_scan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/run_error.h"
#include "common/trusted_file.h"
#include "scan/scan_file.h"
#include "scan/shared_log.h"
#include "scan/today_filter.h"

namespace daytally {

namespace {

// Opens the log of `node` at `logPath`, noting it for the words of a failure: only through
// links, and only as a FIFO or device, of this user's or root's.
FileDescriptor openActivityLog(BoardNode& node, const ScanCalls& calls,
                               const std::string& logPath) {
    // The open of a FIFO log waits for its writer: the status line shows meanwhile.
    calls.presentNow();
    noteFile(calls.note, node, "activity log", std::string(writtenLogPath(node.settings)), 1, {},
             logPath);
    FileDescriptor file = openInput(logPath);
    node.activityLog = identityOf(file.get());
    return file;
}

// Reads the log of `node` opened at `logPath`, drawing the tally before each read.
std::unique_ptr<LineReader> readActivityLog(const BoardNode& node, const ScanCalls& calls,
                                            const std::string& logPath, FileDescriptor file) {
    noteFile(calls.note, node, "activity log", std::string(writtenLogPath(node.settings)), 1, {},
             logPath);
    auto log = std::make_unique<LineReader>(std::move(file));
    log->describeAs(subjectOf(calls.note));
    // Drawn up to the last line stepped before each read and write of a block, so that a read
    // or a write that fails finds the screen as every step would have left it; and a log that
    // comes slowly (a FIFO) shows each line's progress before waiting for the next.
    ProgressTally& tally = calls.tally;
    log->beforeReading([&tally] { tally.show(); });
    log->beforeWaiting(calls.presentNow);
    return log;
}

std::string makesAnew() {
    return " is the scan file " + std::string(scanFileName) + ", which each run makes anew";
}

RunError logIsTheScanFile(const BoardNode& node) {
    return failureTold(error::accessDenied,
                       "the activity log of " + node.configurationName + makesAnew());
}

// The scan file is made anew: no node's configuration file or log may be it.
void refuseInputsNamingTheScanFile(const std::vector<BoardNode>& nodes) {
    for (const BoardNode& node : nodes) {
        const bool log = namesTheScanFile(activityLogPathOf(node.settings));
        if (!log && !namesTheScanFile(node.configurationPath)) continue;
        if (nodes.size() == 1)
            throw failureTold(error::accessDenied,
                              "the activity log or the configuration file" + makesAnew());
        if (log) throw logIsTheScanFile(node);
        throw failureTold(error::accessDenied,
                          "the configuration file " + node.configurationName + makesAnew());
    }
}

// No node's configuration file or log may lose its last name to the new scan file. Its lines
// are every node's, so it keeps to the permission bits that all the opened logs share, and to
// their group. A log opened by a name that led to the scan file would read back what the scan
// writes.
FileDescriptor createScanFileFor(const std::vector<BoardNode>& nodes,
                                 const std::vector<FileDescriptor>& logs) {
    std::vector<FileIdentity> keep;
    std::vector<gid_t> groups;
    mode_t mode = 0777;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        keep.push_back(nodes[index].configurationFile);
        // A log that an earlier node names as well is that node's.
        if (!logs[index].open()) continue;
        keep.push_back(nodes[index].activityLog);
        struct stat info {};
        if (fstat(logs[index].get(), &info) != 0) throw RunError{errorCodeFor(errno), errno};
        mode &= info.st_mode;
        groups.push_back(info.st_gid);
    }
    FileDescriptor file = createScanFile(mode, keep, groups);
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (logs[index].open() && nodes[index].activityLog == identityOf(file.get()))
            throw logIsTheScanFile(nodes[index]);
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

ScannedDay scanActivityLog(std::vector<BoardNode>& nodes, const std::optional<AskedDay>& asked,
                           const Clock& clock, const ScanCalls& calls) {
    std::vector<std::string> logPaths;
    for (const BoardNode& node : nodes)
        logPaths.push_back(activityLogPathOf(node.settings));
    const auto namedBefore = logsNamedBefore(logPaths);
    // Every log is opened before the directory's turn is taken: a log that waits for its writer
    // holds up its own run only, never another run of the directory.
    std::vector<FileDescriptor> logs(nodes.size());
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (!namedBefore[index])
            logs[index] = openActivityLog(nodes[index], calls, logPaths[index]);
    }
    refuseInputsNamingTheScanFile(nodes);
    noteScanFile(calls.note);
    calls.takeTurn();
    FileDescriptor file = createScanFileFor(nodes, logs);
    LineWriter scanFile(file.get());
    scanFile.describeAs(subjectOf(calls.note));
    ProgressTally& tally = calls.tally;
    scanFile.beforeWriting([&tally] { tally.show(); });

    ScannedDay day = dayToScan(asked, clock);
    const NoLineOfToday none =
        nodes.size() == 1 ? NoLineOfToday::Fails : NoLineOfToday::AddsNothing;
    bool anyToday = false;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        BoardNode& node = nodes[index];
        const std::string& logPath = logPaths[index];
        // Read once, for the first node that names it; the others add no part of their own.
        if (namedBefore[index]) {
            day.parts.push_back(ScanPart{lseek(file.get(), 0, SEEK_CUR)});
            continue;
        }
        const std::unique_ptr<LineReader> log =
            readActivityLog(node, calls, logPath, std::move(logs[index]));
        noteFile(calls.note, node, "activity log", std::string(writtenLogPath(node.settings)), 1,
                 "holds no line of " + dayWords(day), logPath);
        // Each part starts over on its own, never cutting into the parts before it.
        ScanPart& part = day.parts.emplace_back(ScanPart{lseek(file.get(), 0, SEEK_CUR)});
        const long long start = copyToday(
            day, *log, tally, [&scanFile](std::string_view line) { scanFile.writeLine(line); },
            [&] {
                scanFile.discard();
                cutScanFile(file.get(), part.start);
            },
            none);
        log->close();
        tally.show();
        scanFile.flush();
        part.length = lseek(file.get(), 0, SEEK_CUR) - part.start;
        anyToday = anyToday || start > 0;
    }
    if (!anyToday) {
        throw failureTold(error::readPastEnd, "the activity logs of " + configurationNames(nodes) +
                                                  " hold no line of " + dayWords(day));
    }
    // What the writing phase reads back: these bytes, whatever is added to the file after.
    day.length = lseek(file.get(), 0, SEEK_CUR);
    day.scanFile = std::move(file);
    return day;
}

}  // namespace daytally
