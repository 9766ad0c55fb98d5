#pragma once

#include <array>
#include <cstddef>

namespace daytally {

// The day's 24 counts, by name. The first twenty are raised by the event counting, one per
// line that holds the phrase; the last four by the caller lines.
enum class Counter : std::size_t {
    tomcatUploads,
    tomcatDownloads,
    filesUploaded,
    filesDownloaded,
    newsletterReads,
    messagesLeft,
    bulletinsRead,
    statisticsViewed,
    sysopPaged,
    doorsEntered,
    birthdaysToday,
    compressedFilesViewed,
    newFilesListed,
    fastLoginsAllowed,
    calls1200,
    calls2400,
    calls9600,
    calls14400,
    calls19200,
    localLogons,
    callCount,
    newUsers,
    droppedCarriers,
    timeExceeded,
};

inline constexpr std::size_t counterCount = 24;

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
