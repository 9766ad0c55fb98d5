#pragma once

#include <array>
#include <bit>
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

// A phrase the day's statistics count: the counter it raises (whose row in the counters gives
// the statistic) and its anchor.
struct CountedPhrase {
    std::string_view phrase;
    Counter counter;
    PhraseAnchor anchor;
};

// One counted phrase for each counter raised by a phrase. Two anchors share a bucket when their
// bytes mixed with each other's give little else that is common.
inline constexpr std::array<CountedPhrase, countersRaisedBy(RaisedBy::phrase)> countedPhrases = {{
    {"Tomcat mail packet upload", Counter::tomcatUploads, {"Tom", 0}},
    {"Tomcat mail packet download", Counter::tomcatDownloads, {"Tom", 0}},
    {"UPLOADED", Counter::filesUploaded, {"UPL", 1}},
    {"downloaded from", Counter::filesDownloaded, {"wnl", 2}},
    {"Newsletter file read", Counter::newsletterReads, {"wsl", 3}},
    {"line message left", Counter::messagesLeft, {"lef", 2}},
    {"Bulletin", Counter::bulletinsRead, {"Bul", 4}},
    {"Viewed Stats", Counter::statisticsViewed, {"Vie", 5}},
    {"Paged sysop", Counter::sysopPaged, {"Pag", 1}},
    {"DOOR #", Counter::doorsEntered, {"R #", 5}},
    {"Birthday Greeting", Counter::birthdaysToday, {"Bir", 6}},
    {"Compressed file viewed", Counter::compressedFilesViewed, {"mpr", 6}},
    {"Listed new files", Counter::newFilesListed, {"Lis", 4}},
    {"Fast Login access allowed", Counter::fastLoginsAllowed, {"Fas", 0}},
    {"1200 bps", Counter::calls1200, {" bp", 7}},
    {"2400 bps", Counter::calls2400, {" bp", 7}},
    {"9600 bps", Counter::calls9600, {" bp", 7}},
    {"14400 bps", Counter::calls14400, {" bp", 7}},
    {"19200 bps", Counter::calls19200, {" bp", 7}},
    {"on locally", Counter::localLogons, {"loc", 3}},
}};

// Every counter raised by a phrase is named by exactly one counted phrase, and no phrase names
// a counter of the caller lines: a row left out of either table fails here.
constexpr bool everyPhraseCounterHasOnePhrase() {
    for (const CounterRow& row : counterRows) {
        std::size_t naming = 0;
        for (const CountedPhrase& counted : countedPhrases)
            naming += counted.counter == row.counter ? 1 : 0;
        if (naming != (row.raisedBy == RaisedBy::phrase ? 1U : 0U)) return false;
    }
    return true;
}
static_assert(everyPhraseCounterHasOnePhrase(),
              "each counter raised by a phrase needs exactly one row in countedPhrases");
// A line's phrases are told as the bits of one word.
static_assert(countedPhrases.size() <= 32);

// Bit i set when the line holds countedPhrases[i] anywhere. One pass over the line, 32 bytes
// at a time where the processor allows.
std::uint32_t eventsInLine(std::string_view line);
// The same a byte at a time.
std::uint32_t eventsInLinePlain(std::string_view line);

// Raises by one each counter whose phrase the line holds, however often it holds it. Inline,
// as the scan asks it of every line.
inline void countEvents(std::string_view line, DailyCounters& counters) {
    for (std::uint32_t found = eventsInLine(line); found != 0; found &= found - 1) {
        counters[countedPhrases[static_cast<std::size_t>(std::countr_zero(found))].counter] += 1;
    }
}

}  // namespace daytally
