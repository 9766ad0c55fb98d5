#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace daytally {

// Who raises a counter: the event counting, by the one counted phrase that names it, or the
// caller lines.
enum class RaisedBy { phrase, callerLines };

// The day's counts, one row each, in the order the statistics block shows them, three to a
// line: the counter, the label before its value (its last colour code is the value's colour)
// and who raises it. The enum, the counts and the statistics block are all made from these
// rows, so a counter cannot be left out of any of them.
// clang-format off
#define DAYTALLY_COUNTERS(row)                                                           \
    row(callCount, "@0F@Number of Calls.:@0B@", callerLines)                            \
    row(droppedCarriers, "    @0F@Dropped Carriers:@0B@", callerLines)                  \
    row(timeExceeded, "    @0F@Time Exceeded..........:@0B@", callerLines)              \
    row(tomcatUploads, "@0E@TomCat Uploads..:@0C@", phrase)                             \
    row(tomcatDownloads, "    @0E@TomCat Downloads:@0C@", phrase)                       \
    row(messagesLeft, "    @0E@On-Line Messages Left..:@0C@", phrase)                   \
    row(filesDownloaded, "@0B@Files Downloaded:@0A@", phrase)                           \
    row(filesUploaded, "    @0B@Files Uploaded..:@0A@", phrase)                         \
    row(compressedFilesViewed, "    @0B@Compressed Files Viewed:@0A@", phrase)          \
    row(newsletterReads, "@0D@Newsletter Read.:@0E@", phrase)                           \
    row(bulletinsRead, "    @0D@Bulletins Read..:@0E@", phrase)                         \
    row(statisticsViewed, "    @0D@Statistics Viewed......:@0D@", phrase)               \
    row(doorsEntered, "@0F@Doors Entered...:@0B@", phrase)                              \
    row(sysopPaged, "    @0F@SysOp Paged.....:@0B@", phrase)                            \
    row(newUsers, "    @0F@New Users..............:@0B@", callerLines)                  \
    row(newFilesListed, "@09@New Files Listed:@0C@", phrase)                            \
    row(birthdaysToday, "    @09@Birthdays Today.:@0C@", phrase)                        \
    row(fastLoginsAllowed, "    @09@Fast Logins Allowed....:@0C@", phrase)              \
    row(calls1200, "@0E@ 1200 Baud Calls:@0A@", phrase)                                 \
    row(calls2400, "    @0E@ 2400 Baud Calls:@0A@", phrase)                             \
    row(calls9600, "    @0E@ 9600 Baud Calls.......:@0A@", phrase)                      \
    row(calls14400, "@0F@14400 Baud Calls:@0B@", phrase)                                \
    row(calls19200, "    @0F@19200 Baud Calls:@0B@", phrase)                            \
    row(localLogons, "    @0F@Local Logons...........:@0B@", phrase)
// clang-format on

enum class Counter : std::size_t {
#define DAYTALLY_COUNTER_NAME(name, label, raisedBy) name,
    DAYTALLY_COUNTERS(DAYTALLY_COUNTER_NAME)
#undef DAYTALLY_COUNTER_NAME
};

// A counter's row: the statistic it makes and who raises it.
struct CounterRow {
    Counter counter;
    std::string_view label;
    RaisedBy raisedBy;
};

inline constexpr std::array counterRows = {
#define DAYTALLY_COUNTER_ROW(name, label, raisedBy) \
    CounterRow{Counter::name, label, RaisedBy::raisedBy},
    DAYTALLY_COUNTERS(DAYTALLY_COUNTER_ROW)
#undef DAYTALLY_COUNTER_ROW
};
#undef DAYTALLY_COUNTERS

inline constexpr std::size_t counterCount = counterRows.size();

// How many counters `raiser` raises.
constexpr std::size_t countersRaisedBy(RaisedBy raiser) {
    std::size_t count = 0;
    for (const CounterRow& row : counterRows)
        count += row.raisedBy == raiser ? 1 : 0;
    return count;
}

// Wider than the 16 bits of old, so a busy day never wraps.
struct DailyCounters {
    std::array<long long, counterCount> counts{};

    long long& operator[](Counter counter) { return counts[static_cast<std::size_t>(counter)]; }
    long long operator[](Counter counter) const {
        return counts[static_cast<std::size_t>(counter)];
    }
    bool operator==(const DailyCounters&) const = default;
};

}  // namespace daytally
