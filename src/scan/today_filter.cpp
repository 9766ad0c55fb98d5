#include "scan/today_filter.h"

#include <functional>

#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/run_error.h"
#include "scan/event_counting.h"
#include "scan/line_kinds.h"

namespace daytally {

namespace {

// Reads up to the first dated line of today's day into `line`; running out of lines is error 62,
// or false where `none` lets a log add nothing. Counts the lines read into `number`.
bool findStartLine(LineReader& log, std::string_view today, ProgressTally& tally, long long& number,
                   NoLineOfToday none, std::string_view& line) {
    for (;;) {
        if (!log.nextLine(line)) {
            tally.show();
            if (none == NoLineOfToday::AddsNothing) return false;
            throw RunError{error::readPastEnd};
        }
        tally.step();
        ++number;
        if (isDatedLine(line) && isTodaysDay(dateField(line), today)) return true;
    }
}

}  // namespace

std::string_view writtenLogPath(const Settings& settings) {
    return settings.activityLogPathAsWritten.empty() ? settings.activityLogPath
                                                     : settings.activityLogPathAsWritten;
}

std::string activityLogPathOf(const Settings& settings) {
    return resolveWrittenPath(writtenLogPath(settings));
}

long long copyToday(ScannedDay& day, LineReader& log, ProgressTally& tally, const LineSink& copy,
                    const std::function<void()>& startOver, NoLineOfToday none) {
    // What the scan started from, for a scan that starts over.
    const DailyCounters countedBefore = day.counters;
    long long number = 0;
    // The start line takes a step of its own after it is written.
    std::string_view startLine;
    const auto begin = [&] {
        if (!findStartLine(log, day.today, tally, number, none, startLine)) return false;
        copy(startLine);
        tally.step();
        countEvents(startLine, day.counters);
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
            day.counters = countedBefore;
            startOver();
            if (!begin()) return 0;
            watch = EarlierYearWatch(startLine);
            start = number;
            continue;
        }
        countEvents(line, day.counters);
        if (timeStamped && isCopiedLine(line)) copy(line);
    }
    return start;
}

}  // namespace daytally
