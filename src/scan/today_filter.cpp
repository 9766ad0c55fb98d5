#include "scan/today_filter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "common/asked_day.h"
#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/run_error.h"
#include "common/trusted_file.h"
#include "scan/event_counting.h"
#include "scan/line_kinds.h"

namespace daytally {

namespace {

// Reads up to the first line that `isStart` takes for the start line into `line`; running out
// of lines is error 62, or false where `none` lets a log add nothing. Counts the lines read into
// `number`.
template <class IsStart>
bool findStartLine(LineReader& log, ProgressTally& tally, long long& number, NoLineOfToday none,
                   std::string_view& line, const IsStart& isStart) {
    for (;;) {
        if (!log.nextLine(line)) {
            tally.show();
            if (none == NoLineOfToday::AddsNothing) return false;
            throw RunError{error::readPastEnd};
        }
        tally.step();
        ++number;
        if (isStart(line)) return true;
    }
}

// The start line goes to the scan file first, is counted, and takes a step of its own after it
// is written.
void takeStartLine(Run& run, ProgressTally& tally, const LineSink& copy, std::string_view line) {
    copy(line);
    tally.step();
    countEvents(line, run.counters);
    run.startDateField.assign(dateField(line));
}

// Today's part: from the first dated line of today's month and day. A later call's line or
// day's heading two days or more on shows that line to have been an earlier year's: the part
// starts over at that line where it is of today's month and day (this year's heading, or this
// year's first call), else at the next start line.
long long copyTodaysPart(Run& run, LineReader& log, ProgressTally& tally, const LineSink& copy,
                         const std::function<void()>& startOver, NoLineOfToday none) {
    // What the scan started from, for a scan that starts over.
    const DailyCounters countedBefore = run.counters;
    const auto isStart = [&run](std::string_view line) {
        return isDatedLine(line) && isTodaysDay(dateField(line), run.today);
    };
    long long number = 0;
    std::string_view line;
    if (!findStartLine(log, tally, number, none, line, isStart)) return 0;
    takeStartLine(run, tally, copy, line);
    LaterDateWatch watch(line, 2);
    long long start = number;
    while (log.nextLine(line)) {
        tally.step();
        ++number;
        if (watch.showsLaterDate(line)) [[unlikely]] {
            run.counters = countedBefore;
            run.startDateField.clear();
            startOver();
            if (!isTodaysDay(dateField(line), run.today) &&
                !findStartLine(log, tally, number, none, line, isStart))
                return 0;
            takeStartLine(run, tally, copy, line);
            watch = LaterDateWatch(line, 2);
            start = number;
            continue;
        }
        countEvents(line, run.counters);
        if (isCopiedLine(line)) copy(line);
    }
    return start;
}

// A call still open where the part of a day ends at the next day's heading signs off among the
// lines after it: they are read up to the first call's line, which is taken into the part
// (copied, counted) when it is a sign-off.
void takeClosingSignOff(Run& run, LineReader& log, ProgressTally& tally, const LineSink& copy) {
    std::string_view line;
    while (log.nextLine(line)) {
        tally.step();
        if (!isCopiedLine(line)) continue;
        if (signOffKindOf(line)) {
            countEvents(line, run.counters);
            copy(line);
        }
        return;
    }
}

// The part of a day asked for: from the first dated line whose date field is that day, up to
// the first call's line or day's heading of a later day. Nothing after it is read but the
// sign-off of a call still open.
long long copyAskedDay(Run& run, LineReader& log, ProgressTally& tally, const LineSink& copy,
                       NoLineOfToday none) {
    const std::string field = dateFieldOf(run.today);
    long long number = 0;
    std::string_view line;
    if (!findStartLine(log, tally, number, none, line, [&field](std::string_view line) {
            return isDatedLine(line) && dateField(line) == field;
        }))
        return 0;
    takeStartLine(run, tally, copy, line);
    const LaterDateWatch laterDay(line, 1);
    // The scan file's last line is a call's line other than a sign-off.
    bool callOpen = isCopiedLine(line) && !signOffKindOf(line);
    const long long start = number;
    while (log.nextLine(line)) {
        tally.step();
        if (laterDay.showsLaterDate(line)) {
            if (callOpen && !isTimeStampedLine(line)) takeClosingSignOff(run, log, tally, copy);
            break;
        }
        countEvents(line, run.counters);
        if (isCopiedLine(line)) {
            copy(line);
            callOpen = !signOffKindOf(line);
        }
    }
    return start;
}

}  // namespace

std::string_view writtenLogPath(const Settings& settings) {
    return settings.activityLogPathAsWritten.empty() ? settings.activityLogPath
                                                     : settings.activityLogPathAsWritten;
}

void readRunDate(Run& run) {
    run.today = run.day ? dateOf(*run.day, run.clock) : run.clock.today();
}

std::string dayWords(const Run& run) {
    if (run.day) return dateFieldOf(run.today);
    return "today (" + run.today.substr(0, 2) + "/" + run.today.substr(3, 2) + ")";
}

long long copyToday(Run& run, LineReader& log, ProgressTally& tally, const LineSink& copy,
                    const std::function<void()>& startOver, NoLineOfToday none) {
    if (run.day) return copyAskedDay(run, log, tally, copy, none);
    return copyTodaysPart(run, log, tally, copy, startOver, none);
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
    noteFile(run, "activity log", std::string(writtenLogPath(run.settings)), 1,
             "holds no line of " + dayWords(run), logPath);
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
    readRunDate(run);
    copyTodayToScanFile(run, *log, logPath, tally, scanFile, file.get(), 0);
    // What the writing phase reads back: these bytes, whatever is added to the file after.
    run.scanFileLength = lseek(file.get(), 0, SEEK_CUR);
    run.scanFile = std::move(file);
}

}  // namespace daytally
