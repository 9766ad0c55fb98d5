#include "scan/today_filter.h"

#include <sys/stat.h>

#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/run_error.h"
#include "scan/event_counting.h"
#include "scan/line_kinds.h"

namespace daytally {

namespace {

mode_t fileMode(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? info.st_mode : 0600;
}

// Reads up to the first dated line of today's day; running out of lines is error 62.
std::string_view findStartLine(LineReader& log, Run& run, ProgressTally& tally) {
    for (;;) {
        const std::string_view line = log.readLine();
        tally.step();
        if (isDatedLine(line) && isTodaysDay(dateField(line), run.today)) return line;
    }
}

// The log's path as the configuration file has it, tried before the upper-cased one.
std::string_view writtenLogPath(const Settings& settings) {
    return settings.activityLogPathAsWritten.empty() ? settings.activityLogPath
                                                     : settings.activityLogPathAsWritten;
}

}  // namespace

void scanActivityLog(Run& run, CallTaker* calls) {
    // The open of a FIFO log waits for its writer: the status line shows meanwhile.
    run.console.presentNow();
    noteFile(run, "activity log", run.settings.activityLogPath, 1);
    const std::string logPath = resolveWrittenPath(writtenLogPath(run.settings));
    // One step a line; declared before the log, so that it is drawn up to the last line read
    // however the scan ends.
    ProgressTally tally(run.progress);
    LineReader log(logPath);
    log.describeAs(subjectOf(run.note));
    // A log that comes slowly (a FIFO) shows each line's progress before waiting for the next.
    log.beforeWaiting([&run, &tally] {
        tally.show();
        run.console.presentNow();
    });
    run.activityLog = identityOf(log.fd());
    noteScanFile(run);
    // The scan file is made anew: the run's own inputs must not be it.
    if (namesTheScanFile(logPath) || namesTheScanFile(run.configurationPath)) {
        throw failureTold(error::accessDenied,
                          "the activity log or the configuration file is the scan file " +
                              std::string(scanFileName) + ", which each run makes anew");
    }
    if (!run.scanLock) run.scanLock.emplace(run.console);
    const FileIdentity keep[] = {run.configurationFile, run.activityLog};
    LineWriter scanFile(createScanFile(fileMode(log.fd()), keep));
    scanFile.describeAs(subjectOf(run.note));
    run.today = run.clock.today();
    noteFile(
        run, "activity log", run.settings.activityLogPath, 1,
        "holds no line of today (" + run.today.substr(0, 2) + "/" + run.today.substr(3, 2) + ")");

    // The line copied before the current one, kept as the reader may move it.
    std::string before;
    const auto copy = [&](std::string_view line) {
        scanFile.writeLine(line);
        if (calls == nullptr) return;
        if (const auto kind = signOffKindOf(line)) calls->takeCall(before, line, *kind);
        before.assign(line);
    };
    const std::string_view startLine = findStartLine(log, run, tally);
    copy(startLine);
    tally.step();
    countEvents(startLine, run.counters);

    std::string_view line;
    while (log.nextLine(line)) {
        tally.step();
        countEvents(line, run.counters);
        if (isCopiedLine(line)) copy(line);
    }
    log.close();
    tally.show();
    run.scanFile = FileDescriptor(scanFile.release());
}

}  // namespace daytally
