#include "scan/today_filter.h"

#include <sys/stat.h>

#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/line_writer.h"
#include "scan/counting_thread.h"
#include "scan/line_kinds.h"

namespace daytally {

namespace {

void startProgress(Progress& progress) {
    progress.spinnerPhase = 1;
    progress.progressCount = 1;
    progress.progressLabel = "Reading Line:";
    progress.progressRow = 1;
}

// Reads up to the first dated line of today's day; running out of lines is error 62.
std::string_view findStartLine(LineReader& log, Progress& progress, Console& console,
                               const Clock& clock) {
    for (;;) {
        const std::string_view line = log.readLine();
        showProgress(progress, console);
        // The date is asked for each time, so a run past midnight compares the new day.
        if (isDatedLine(line) && isTodaysDay(dateField(line), clock.today())) return line;
    }
}

// The counting thread reads the log a second time behind the scan, which only a regular file
// allows; a FIFO's events are counted in place.
bool canBeReadTwice(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void scanActivityLog(const Settings& settings, DailyCounters& counters, Progress& progress,
                     Console& console, const Clock& clock, ScanFileFollower* follower) {
    // The open of a FIFO log waits for its writer: the status line shows meanwhile.
    console.presentNow();
    LineReader log(settings.activityLogPath);
    const std::string scanPath = resolvePath(scanFileName);
    LineWriter scanFile(LineWriter::createFile(scanPath));
    if (follower != nullptr) follower->scanFileOpened(scanPath, scanFile.fd());
    // What the follower last heard; it hears again only when the file has grown.
    off_t told = 0;
    const auto tell = [&](bool final) {
        if (follower == nullptr || (scanFile.bytesWritten() == told && !final)) return;
        told = scanFile.bytesWritten();
        follower->scanFileWritten(told, final);
    };
    startProgress(progress);

    const std::string_view startLine = findStartLine(log, progress, console, clock);
    scanFile.writeLine(startLine);
    showProgress(progress, console);
    CountingThread events(counters, log, canBeReadTwice(log.fd()));
    events.scanned(startLine, log.bytesTaken());

    std::string_view line;
    while (log.nextLine(line)) {
        showProgress(progress, console);
        events.scanned(line, log.bytesTaken());
        if (isCopiedLine(line)) {
            scanFile.writeLine(line);
            tell(false);
        }
    }
    events.finish(log.bytesTaken());
    log.close();
    scanFile.flush();
    tell(true);
    scanFile.close();
}

}  // namespace daytally
