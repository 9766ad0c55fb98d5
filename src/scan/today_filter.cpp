#include "scan/today_filter.h"

#include <sys/stat.h>

#include <memory>

#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/run_error.h"
#include "scan/event_counting.h"
#include "scan/line_kinds.h"

namespace daytally {

namespace {

// Reads up to the first dated line of today's day; false, the log read whole, where none is.
bool findStartLine(LineReader& log, Run& run, ProgressTally& tally, std::string_view& line) {
    while (log.nextLine(line)) {
        tally.step();
        if (isDatedLine(line) && isTodaysDay(dateField(line), run.today)) return true;
    }
    return false;
}

// The log's path as the configuration file has it, tried before the upper-cased one.
std::string_view writtenLogPath(const Settings& settings) {
    return settings.activityLogPathAsWritten.empty() ? settings.activityLogPath
                                                     : settings.activityLogPathAsWritten;
}

}  // namespace

mode_t fileMode(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? info.st_mode : 0600;
}

std::unique_ptr<LineReader> openActivityLog(Run& run, ProgressTally& tally,
                                            const std::string& logPath) {
    // The open of a FIFO log waits for its writer: the status line shows meanwhile.
    run.console.presentNow();
    noteFile(run, "activity log", run.settings.activityLogPath, 1);
    auto log = std::make_unique<LineReader>(logPath);
    log->describeAs(subjectOf(run.note));
    // A log that comes slowly (a FIFO) shows each line's progress before waiting for the next.
    log->beforeWaiting([&run, &tally] {
        tally.show();
        run.console.presentNow();
    });
    run.activityLog = identityOf(log->fd());
    return log;
}

std::string activityLogPathOf(const Settings& settings) {
    return resolveWrittenPath(writtenLogPath(settings));
}

bool copyTodaysPart(Run& run, LineReader& log, LineWriter& scanFile, ProgressTally& tally,
                    CallTaker* calls) {
    // The line copied before the current one, kept as the reader may move it.
    std::string before;
    const auto copy = [&](std::string_view line) {
        scanFile.writeLine(line);
        if (calls == nullptr) return;
        if (const auto kind = signOffKindOf(line)) calls->takeCall(before, line, *kind);
        before.assign(line);
    };
    std::string_view startLine;
    if (!findStartLine(log, run, tally, startLine)) return false;
    copy(startLine);
    tally.step();
    countEvents(startLine, run.counters);

    std::string_view line;
    while (log.nextLine(line)) {
        tally.step();
        countEvents(line, run.counters);
        if (isCopiedLine(line)) copy(line);
    }
    return true;
}

void scanActivityLog(Run& run, CallTaker* calls) {
    // One step a line; declared before the log, so that it is drawn up to the last line read
    // however the scan ends.
    ProgressTally tally(run.progress);
    const std::string logPath = activityLogPathOf(run.settings);
    const std::unique_ptr<LineReader> log = openActivityLog(run, tally, logPath);
    noteScanFile(run);
    // The scan file is made anew: the run's own inputs must not be it.
    if (namesTheScanFile(logPath) || namesTheScanFile(run.configurationPath)) {
        throw failureTold(error::accessDenied,
                          "the activity log or the configuration file is the scan file " +
                              std::string(scanFileName) + ", which each run makes anew");
    }
    const FileIdentity keep[] = {run.configurationFile, run.activityLog};
    LineWriter scanFile(createScanFile(fileMode(log->fd()), keep));
    scanFile.describeAs(subjectOf(run.note));
    run.today = run.clock.today();
    noteFile(run, "activity log", run.settings.activityLogPath, 1, noLineOfToday(run.today));
    if (!copyTodaysPart(run, *log, scanFile, tally, calls)) throw RunError{error::readPastEnd};
    log->close();
    tally.show();
    run.scanFile = FileDescriptor(scanFile.release());
}

std::string noLineOfToday(std::string_view today) {
    return "holds no line of today (" + std::string(today.substr(0, 2)) + "/" +
           std::string(today.substr(3, 2)) + ")";
}

}  // namespace daytally
