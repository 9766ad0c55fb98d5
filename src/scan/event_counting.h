#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scan/daily_counters.h"

namespace daytally {

// Three adjacent bytes of a phrase, chosen rare in logs and in English text: the line is swept
// once for all of them, and phrases are compared only where one stands. Anchors found together
// by the vector sweep share a bucket.
struct PhraseAnchor {
    std::string_view bytes;  // three bytes
    std::uint8_t bucket;
};

// A phrase the day's statistics count: the counter it raises, the statistic it makes, and its
// anchor.
struct CountedPhrase {
    std::string_view phrase;
    Counter counter;
    std::string_view label;
    PhraseAnchor anchor;
};

// The twenty counted phrases, in the order of their counters. Two anchors share a bucket when
// their bytes mixed with each other's give little else that is common.
inline constexpr std::array<CountedPhrase, 20> countedPhrases = {{
    {"Tomcat mail packet upload", Counter::tomcatUploads, "TomCat Uploads", {"Tom", 0}},
    {"Tomcat mail packet download", Counter::tomcatDownloads, "TomCat Downloads", {"Tom", 0}},
    {"UPLOADED", Counter::filesUploaded, "Files Uploaded", {"UPL", 1}},
    {"downloaded from", Counter::filesDownloaded, "Files Downloaded", {"wnl", 2}},
    {"Newsletter file read", Counter::newsletterReads, "Newsletter Read", {"wsl", 3}},
    {"line message left", Counter::messagesLeft, "On-Line Messages Left", {"lef", 2}},
    {"Bulletin", Counter::bulletinsRead, "Bulletins Read", {"Bul", 4}},
    {"Viewed Stats", Counter::statisticsViewed, "Statistics Viewed", {"Vie", 5}},
    {"Paged sysop", Counter::sysopPaged, "SysOp Paged", {"Pag", 1}},
    {"DOOR #", Counter::doorsEntered, "Doors Entered", {"R #", 5}},
    {"Birthday Greeting", Counter::birthdaysToday, "Birthdays Today", {"Bir", 6}},
    {"Compressed file viewed",
     Counter::compressedFilesViewed,
     "Compressed Files Viewed",
     {"mpr", 6}},
    {"Listed new files", Counter::newFilesListed, "New Files Listed", {"Lis", 4}},
    {"Fast Login access allowed", Counter::fastLoginsAllowed, "Fast Logins Allowed", {"Fas", 0}},
    {"1200 bps", Counter::calls1200, "1200 Baud Calls", {" bp", 7}},
    {"2400 bps", Counter::calls2400, "2400 Baud Calls", {" bp", 7}},
    {"9600 bps", Counter::calls9600, "9600 Baud Calls", {" bp", 7}},
    {"14400 bps", Counter::calls14400, "14400 Baud Calls", {" bp", 7}},
    {"19200 bps", Counter::calls19200, "19200 Baud Calls", {" bp", 7}},
    {"on locally", Counter::localLogons, "Local Logons", {"loc", 3}},
}};

// Bit i set when the line holds countedPhrases[i] anywhere. One pass over the line, 32 bytes
// at a time where the processor allows.
std::uint32_t eventsInLine(std::string_view line);
// The same a byte at a time.
std::uint32_t eventsInLinePlain(std::string_view line);

// Raises by one each counter whose phrase the line holds, however often it holds it.
void countEvents(std::string_view line, DailyCounters& counters);

}  // namespace daytally
