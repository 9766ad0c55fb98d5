#pragma once

namespace daytally {

// The day's 24 counts. Wider than the 16 bits of old, so a busy day never wraps.
struct DailyCounters {
    // Raised by the event counting, one per line that holds the phrase.
    long long tomcatUploads = 0;
    long long tomcatDownloads = 0;
    long long filesUploaded = 0;
    long long filesDownloaded = 0;
    long long newsletterReads = 0;
    long long messagesLeft = 0;
    long long bulletinsRead = 0;
    long long statisticsViewed = 0;
    long long sysopPaged = 0;
    long long doorsEntered = 0;
    long long birthdaysToday = 0;
    long long compressedFilesViewed = 0;
    long long newFilesListed = 0;
    long long fastLoginsAllowed = 0;
    long long calls1200 = 0;
    long long calls2400 = 0;
    long long calls9600 = 0;
    long long calls14400 = 0;
    long long calls19200 = 0;
    long long localLogons = 0;
    // Raised by the caller lines.
    long long callCount = 0;
    long long newUsers = 0;
    long long droppedCarriers = 0;
    long long timeExceeded = 0;

    bool operator==(const DailyCounters&) const = default;
};

// Adds every count of `from` to `to`: for counts kept apart on a thread of their own.
inline void addCounts(const DailyCounters& from, DailyCounters& to) {
    to.tomcatUploads += from.tomcatUploads;
    to.tomcatDownloads += from.tomcatDownloads;
    to.filesUploaded += from.filesUploaded;
    to.filesDownloaded += from.filesDownloaded;
    to.newsletterReads += from.newsletterReads;
    to.messagesLeft += from.messagesLeft;
    to.bulletinsRead += from.bulletinsRead;
    to.statisticsViewed += from.statisticsViewed;
    to.sysopPaged += from.sysopPaged;
    to.doorsEntered += from.doorsEntered;
    to.birthdaysToday += from.birthdaysToday;
    to.compressedFilesViewed += from.compressedFilesViewed;
    to.newFilesListed += from.newFilesListed;
    to.fastLoginsAllowed += from.fastLoginsAllowed;
    to.calls1200 += from.calls1200;
    to.calls2400 += from.calls2400;
    to.calls9600 += from.calls9600;
    to.calls14400 += from.calls14400;
    to.calls19200 += from.calls19200;
    to.localLogons += from.localLogons;
    to.callCount += from.callCount;
    to.newUsers += from.newUsers;
    to.droppedCarriers += from.droppedCarriers;
    to.timeExceeded += from.timeExceeded;
}

}  // namespace daytally
