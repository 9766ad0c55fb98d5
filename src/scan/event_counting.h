#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scan/daily_counters.h"

namespace daytally {

// A phrase that the day's statistics count and the counter it raises.
struct CountedPhrase {
    std::string_view phrase;
    long long DailyCounters::*counter;
};

// The twenty counted phrases, in the order of their counters.
inline constexpr std::array<CountedPhrase, 20> countedPhrases = {{
    {"Tomcat mail packet upload", &DailyCounters::tomcatUploads},
    {"Tomcat mail packet download", &DailyCounters::tomcatDownloads},
    {"UPLOADED", &DailyCounters::filesUploaded},
    {"downloaded from", &DailyCounters::filesDownloaded},
    {"Newsletter file read", &DailyCounters::newsletterReads},
    {"line message left", &DailyCounters::messagesLeft},
    {"Bulletin", &DailyCounters::bulletinsRead},
    {"Viewed Stats", &DailyCounters::statisticsViewed},
    {"Paged sysop", &DailyCounters::sysopPaged},
    {"DOOR #", &DailyCounters::doorsEntered},
    {"Birthday Greeting", &DailyCounters::birthdaysToday},
    {"Compressed file viewed", &DailyCounters::compressedFilesViewed},
    {"Listed new files", &DailyCounters::newFilesListed},
    {"Fast Login access allowed", &DailyCounters::fastLoginsAllowed},
    {"1200 bps", &DailyCounters::calls1200},
    {"2400 bps", &DailyCounters::calls2400},
    {"9600 bps", &DailyCounters::calls9600},
    {"14400 bps", &DailyCounters::calls14400},
    {"19200 bps", &DailyCounters::calls19200},
    {"on locally", &DailyCounters::localLogons},
}};

// Bit i set when the line holds countedPhrases[i] anywhere. One pass over the line, 16 bytes
// at a time where the processor allows.
std::uint32_t eventsInLine(std::string_view line);
// The same a byte at a time.
std::uint32_t eventsInLinePlain(std::string_view line);

// Raises by one each counter whose phrase the line holds, however often it holds it.
void countEvents(std::string_view line, DailyCounters& counters);

}  // namespace daytally
