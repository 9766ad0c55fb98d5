#include "scan/today_filter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/run_error.h"
#include "common/trusted_file.h"
#include "scan/event_counting.h"
#include "scan/line_kinds.h"

namespace daytally {

namespace {

// Reads up to the first dated line of today's day into `line`; running out of lines is error 62,
// or false where `none` lets a log add nothing. Counts the lines read into `number`.
bool findStartLine(LineReader& log, const Run& run, ProgressTally& tally, long long& number,
                   NoLineOfToday none, std::string_view& line) {
    for (;;) {
        if (!log.nextLine(line)) {
            tally.show();
            if (none == NoLineOfToday::AddsNothing) return false;
            throw RunError{error::readPastEnd};
        }
        tally.step();
        ++number;
        if (isDatedLine(line) && isTodaysDay(dateField(line), run.today)) return true;
    }
}

}  // namespace

std::string_view writtenLogPath(const Settings& settings) {
    return settings.activityLogPathAsWritten.empty() ? settings.activityLogPath
                                                     : settings.activityLogPathAsWritten;
}

long long copyToday(Run& run, LineReader& log, ProgressTally& tally, const LineSink& copy,
                    const std::function<void()>& startOver, NoLineOfToday none) {
    // What the scan started from, for a scan that starts over.
    const DailyCounters countedBefore = run.counters;
    long long number = 0;
    // The start line takes a step of its own after it is written.
    std::string_view startLine;
    const auto begin = [&] {
        if (!findStartLine(log, run, tally, number, none, startLine)) return false;
        copy(startLine);
        tally.step();
        countEvents(startLine, run.counters);
        run.startDateField.assign(dateField(startLine));
        return true;
    };
    if (!begin()) return 0;
    EarlierYearWatch watch(startLine);
    long long start = number;

    std::string_view line;
    while (log.nextLine(line)) {
        tally.step();
        ++number;
        // Only a time-stamped line can be copied or show an earlier year: one test for both.
        const bool timeStamped = isTimeStampedLine(line);
        if (timeStamped && watch.showsEarlierYear(line)) [[unlikely]] {
            run.counters = countedBefore;
            run.startDateField.clear();
            startOver();
            if (!begin()) return 0;
            watch = EarlierYearWatch(startLine);
            start = number;
            continue;
        }
        countEvents(line, run.counters);
        if (timeStamped && isCopiedLine(line)) copy(line);
    }
    return start;
}

std::string activityLogPathOf(const Settings& settings) {
    return resolveWrittenPath(writtenLogPath(settings));
}

FileDescriptor openActivityLogFile(Run& run, const std::string& logPath) {
    // The open of a FIFO log waits for its writer: the status line shows meanwhile.
    run.console.presentNow();
    noteFile(run, "activity log", std::string(writtenLogPath(run.settings)), 1, {}, logPath);
    FileDescriptor file = openInput(logPath);
    run.activityLog = identityOf(file.get());
    return file;
}

std::unique_ptr<LineReader> openActivityLog(Run& run, ProgressTally& tally,
                                            const std::string& logPath) {
    return readActivityLog(run, tally, logPath, openActivityLogFile(run, logPath));
}

std::unique_ptr<LineReader> readActivityLog(Run& run, ProgressTally& tally,
                                            const std::string& logPath, FileDescriptor file) {
    noteFile(run, "activity log", std::string(writtenLogPath(run.settings)), 1, {}, logPath);
    run.activityLog = identityOf(file.get());
    auto log = std::make_unique<LineReader>(std::move(file));
    log->describeAs(subjectOf(run.note));
    // Drawn up to the last line stepped before each read and write of a block, so that a read
    // or a write that fails finds the screen as every step would have left it; and a log that
    // comes slowly (a FIFO) shows each line's progress before waiting for the next.
    log->beforeReading([&tally] { tally.show(); });
    log->beforeWaiting([&run] { run.console.presentNow(); });
    return log;
}

long long copyTodayToScanFile(Run& run, LineReader& log, const std::string& logPath,
                              ProgressTally& tally, LineWriter& scanFile, int scanFd,
                              off_t partStart, NoLineOfToday none) {
    noteFile(
        run, "activity log", std::string(writtenLogPath(run.settings)), 1,
        "holds no line of today (" + run.today.substr(0, 2) + "/" + run.today.substr(3, 2) + ")",
        logPath);
    // A scan that starts over begins its part of the scan file again.
    const long long start = copyToday(
        run, log, tally, [&scanFile](std::string_view line) { scanFile.writeLine(line); },
        [&] {
            scanFile.discard();
            cutScanFile(scanFd, partStart);
        },
        none);
    log.close();
    tally.show();
    scanFile.flush();
    return start;
}

void scanActivityLog(Run& run) {
    const std::string logPath = activityLogPathOf(run.settings);
    // One step a line.
    ProgressTally tally(run.progress);
    const std::unique_ptr<LineReader> log = openActivityLog(run, tally, logPath);
    noteScanFile(run);
    // The scan file is made anew: the run's own inputs must not be it.
    if (namesTheScanFile(logPath) || namesTheScanFile(run.configurationPath)) {
        throw failureTold(error::accessDenied,
                          "the activity log or the configuration file is the scan file " +
                              std::string(scanFileName) + ", which each run makes anew");
    }
    if (!run.scanLock) run.scanLock.emplace(run.console);
    const FileIdentity keep[] = {run.configurationFile, run.activityLog};
    struct stat logInfo {};
    if (fstat(log->fd(), &logInfo) != 0) throw RunError{errorCodeFor(errno), errno};
    const gid_t logGroups[] = {logInfo.st_gid};
    FileDescriptor file = createScanFile(logInfo.st_mode, keep, logGroups);
    LineWriter scanFile(file.get());
    scanFile.describeAs(subjectOf(run.note));
    scanFile.beforeWriting([&tally] { tally.show(); });
    run.today = run.clock.today();
    copyTodayToScanFile(run, *log, logPath, tally, scanFile, file.get(), 0);
    // What the writing phase reads back: these bytes, whatever is added to the file after.
    run.scanFileLength = lseek(file.get(), 0, SEEK_CUR);
    run.scanFile = std::move(file);
}

}  // namespace daytally
