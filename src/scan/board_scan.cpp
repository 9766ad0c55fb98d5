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

// Opens the log of `node` at `logPath`, noting it for the words of a failure and drawing the
// tally before each read.
std::unique_ptr<LineReader> openActivityLog(BoardNode& node, const ScanCalls& calls,
                                            const std::string& logPath) {
    // The open of a FIFO log waits for its writer: the status line shows meanwhile.
    calls.presentNow();
    noteFile(calls.note, node, "activity log", std::string(writtenLogPath(node.settings)), 1, {},
             logPath);
    auto log = std::make_unique<LineReader>(logPath);
    log->describeAs(subjectOf(calls.note));
    // Drawn up to the last line stepped before each read and write of a block, so that a read
    // or a write that fails finds the screen as every step would have left it; and a log that
    // comes slowly (a FIFO) shows each line's progress before waiting for the next.
    ProgressTally& tally = calls.tally;
    log->beforeReading([&tally] { tally.show(); });
    log->beforeWaiting(calls.presentNow);
    node.activityLog = identityOf(log->fd());
    return log;
}

// The scan file is made anew: no node's configuration file or log may be it.
void refuseInputsNamingTheScanFile(const std::vector<BoardNode>& nodes) {
    const std::string anew =
        " is the scan file " + std::string(scanFileName) + ", which each run makes anew";
    for (const BoardNode& node : nodes) {
        const bool log = namesTheScanFile(activityLogPathOf(node.settings));
        if (!log && !namesTheScanFile(node.configurationPath)) continue;
        if (nodes.size() == 1)
            throw failureTold(error::accessDenied,
                              "the activity log or the configuration file" + anew);
        throw failureTold(error::accessDenied,
                          (log ? "the activity log of " : "the configuration file ") +
                              node.configurationName + anew);
    }
}

// No node's configuration file or log may lose its last name to the new scan file. Its lines
// are every node's, so it keeps to the permission bits that all the logs share.
FileDescriptor createScanFileFor(const std::vector<BoardNode>& nodes, int firstLog) {
    std::vector<FileIdentity> keep{identityOf(firstLog)};
    mode_t mode = fileMode(firstLog) & 0777;
    for (const BoardNode& node : nodes) {
        keep.push_back(node.configurationFile);
        struct stat info {};
        if (stat(activityLogPathOf(node.settings).c_str(), &info) == 0) {
            keep.push_back(identityOf(info));
            mode &= info.st_mode;
        }
    }
    return createScanFile(mode, keep);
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
    std::unique_ptr<LineReader> log =
        openActivityLog(nodes.front(), calls, activityLogPathOf(nodes.front().settings));
    refuseInputsNamingTheScanFile(nodes);
    noteScanFile(calls.note);
    calls.takeTurn();
    FileDescriptor file = createScanFileFor(nodes, log->fd());
    LineWriter scanFile(file.get());
    scanFile.describeAs(subjectOf(calls.note));
    ProgressTally& tally = calls.tally;
    scanFile.beforeWriting([&tally] { tally.show(); });

    ScannedDay day = dayToScan(asked, clock);
    const NoLineOfToday none =
        nodes.size() == 1 ? NoLineOfToday::Fails : NoLineOfToday::AddsNothing;
    bool anyToday = false;
    std::vector<std::string> logPaths;
    for (const BoardNode& node : nodes)
        logPaths.push_back(activityLogPathOf(node.settings));
    const auto namedBefore = logsNamedBefore(logPaths);
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        BoardNode& node = nodes[index];
        const std::string& logPath = logPaths[index];
        // Read once, for the first node that names it; the others add no part of their own.
        if (namedBefore[index]) {
            day.parts.push_back(ScanPart{lseek(file.get(), 0, SEEK_CUR)});
            continue;
        }
        if (!log) log = openActivityLog(node, calls, logPath);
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
        log.reset();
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
