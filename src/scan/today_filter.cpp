#include "scan/today_filter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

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

// Reads up to the first dated line of today's day; running out of lines is error 62. Counts the
// lines read into `number`.
std::string_view findStartLine(LineReader& log, const Run& run, ProgressTally& tally,
                               long long& number) {
    std::string_view line;
    for (;;) {
        if (!log.nextLine(line)) {
            tally.show();
            throw RunError{error::readPastEnd};
        }
        tally.step();
        ++number;
        if (isDatedLine(line) && isTodaysDay(dateField(line), run.today)) return line;
    }
}

// The log's path as the configuration file has it, tried before the upper-cased one.
std::string_view writtenLogPath(const Settings& settings) {
    return settings.activityLogPathAsWritten.empty() ? settings.activityLogPath
                                                     : settings.activityLogPathAsWritten;
}

}  // namespace

long long copyToday(Run& run, LineReader& log, ProgressTally& tally, const LineSink& copy,
                    const std::function<void()>& startOver) {
    // What the scan started from, for a scan that starts over.
    const DailyCounters countedBefore = run.counters;
    long long number = 0;
    // The start line takes a step of its own after it is written.
    const auto begin = [&] {
        const std::string_view startLine = findStartLine(log, run, tally, number);
        copy(startLine);
        tally.step();
        countEvents(startLine, run.counters);
        run.startDateField.assign(dateField(startLine));
        return EarlierYearWatch(startLine);
    };
    EarlierYearWatch watch = begin();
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
            watch = begin();
            start = number;
            continue;
        }
        countEvents(line, run.counters);
        if (timeStamped && isCopiedLine(line)) copy(line);
    }
    return start;
}

void scanActivityLog(Run& run) {
    // The open of a FIFO log waits for its writer: the status line shows meanwhile.
    run.console.presentNow();
    const std::string logPath = resolveWrittenPath(writtenLogPath(run.settings));
    noteFile(run, "activity log", std::string(writtenLogPath(run.settings)), 1, {}, logPath);
    // One step a line.
    ProgressTally tally(run.progress);
    LineReader log(logPath);
    log.describeAs(subjectOf(run.note));
    // Drawn up to the last line stepped before each read and write of a block, so that a read
    // or a write that fails finds the screen as every step would have left it; and a log that
    // comes slowly (a FIFO) shows each line's progress before waiting for the next.
    log.beforeReading([&tally] { tally.show(); });
    log.beforeWaiting([&run] { run.console.presentNow(); });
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
    FileDescriptor file = createScanFile(fileMode(log.fd()), keep);
    LineWriter scanFile(file.get());
    scanFile.describeAs(subjectOf(run.note));
    scanFile.beforeWriting([&tally] { tally.show(); });
    run.today = run.clock.today();
    noteFile(
        run, "activity log", std::string(writtenLogPath(run.settings)), 1,
        "holds no line of today (" + run.today.substr(0, 2) + "/" + run.today.substr(3, 2) + ")",
        logPath);

    // A scan that starts over begins its part of the scan file again.
    constexpr off_t partStart = 0;
    copyToday(
        run, log, tally, [&scanFile](std::string_view line) { scanFile.writeLine(line); },
        [&] {
            scanFile.discard();
            cutScanFile(file.get(), partStart);
        });
    log.close();
    tally.show();
    scanFile.flush();
    // What the writing phase reads back: these bytes, whatever is added to the file after.
    run.scanFileLength = lseek(file.get(), 0, SEEK_CUR);
    run.scanFile = std::move(file);
}

}  // namespace daytally
