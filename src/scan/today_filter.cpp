#include "scan/today_filter.h"

#include <functional>

#include "common/asked_day.h"
#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/run_error.h"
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
void takeStartLine(ScannedDay& day, ProgressTally& tally, const LineSink& copy,
                   std::string_view line) {
    copy(line);
    tally.step();
    countEvents(line, day.counters);
}

// Today's part: from the first dated line of today's month and day. A later call's line or
// day's heading two days or more on shows that line to have been an earlier year's: the part
// starts over at that line where it is of today's month and day (this year's heading, or this
// year's first call), else at the next start line.
long long copyTodaysPart(ScannedDay& day, LineReader& log, ProgressTally& tally,
                         const LineSink& copy, const std::function<void()>& startOver,
                         NoLineOfToday none) {
    // What the scan started from, for a scan that starts over.
    const DailyCounters countedBefore = day.counters;
    const auto isStart = [&day](std::string_view line) {
        return isDatedLine(line) && isTodaysDay(dateField(line), day.today);
    };
    long long number = 0;
    std::string_view line;
    if (!findStartLine(log, tally, number, none, line, isStart)) return 0;
    takeStartLine(day, tally, copy, line);
    LaterDateWatch watch(line, 2);
    long long start = number;
    while (log.nextLine(line)) {
        tally.step();
        ++number;
        if (watch.showsLaterDate(line)) [[unlikely]] {
            day.counters = countedBefore;
            startOver();
            if (!isTodaysDay(dateField(line), day.today) &&
                !findStartLine(log, tally, number, none, line, isStart))
                return 0;
            takeStartLine(day, tally, copy, line);
            watch = LaterDateWatch(line, 2);
            start = number;
            continue;
        }
        countEvents(line, day.counters);
        if (isCopiedLine(line)) copy(line);
    }
    return start;
}

// A call still open where the part of a day ends at the next day's heading signs off among the
// lines after it: they are read up to the first call's line, which is taken into the part
// (copied, counted) when it is a sign-off.
void takeClosingSignOff(ScannedDay& day, LineReader& log, ProgressTally& tally,
                        const LineSink& copy) {
    std::string_view line;
    while (log.nextLine(line)) {
        tally.step();
        if (!isCopiedLine(line)) continue;
        if (signOffKindOf(line)) {
            countEvents(line, day.counters);
            copy(line);
        }
        return;
    }
}

// The part of a day asked for: from the first dated line whose date field is that day, up to
// the first call's line or day's heading of a later day. Nothing after it is read but the
// sign-off of a call still open.
long long copyAskedDay(ScannedDay& day, LineReader& log, ProgressTally& tally, const LineSink& copy,
                       NoLineOfToday none) {
    const std::string field = dateFieldOf(day.today);
    long long number = 0;
    std::string_view line;
    if (!findStartLine(log, tally, number, none, line, [&field](std::string_view line) {
            return isDatedLine(line) && dateField(line) == field;
        }))
        return 0;
    takeStartLine(day, tally, copy, line);
    const LaterDateWatch laterDay(line, 1);
    // The scan file's last line is a call's line other than a sign-off.
    bool callOpen = isCopiedLine(line) && !signOffKindOf(line);
    const long long start = number;
    while (log.nextLine(line)) {
        tally.step();
        if (laterDay.showsLaterDate(line)) {
            if (callOpen && !isTimeStampedLine(line)) takeClosingSignOff(day, log, tally, copy);
            break;
        }
        countEvents(line, day.counters);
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

ScannedDay dayToScan(const std::optional<AskedDay>& asked, const Clock& clock) {
    return {asked ? dateOf(*asked, clock) : clock.today(), asked.has_value()};
}

std::string dayWords(const ScannedDay& day) {
    if (day.wholeDay) return dateFieldOf(day.today);
    return "today (" + day.today.substr(0, 2) + "/" + day.today.substr(3, 2) + ")";
}

long long copyToday(ScannedDay& day, LineReader& log, ProgressTally& tally, const LineSink& copy,
                    const std::function<void()>& startOver, NoLineOfToday none) {
    if (day.wholeDay) return copyAskedDay(day, log, tally, copy, none);
    return copyTodaysPart(day, log, tally, copy, startOver, none);
}

std::string activityLogPathOf(const Settings& settings) {
    return resolveWrittenPath(writtenLogPath(settings));
}

}  // namespace daytally
