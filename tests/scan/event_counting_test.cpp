/*
 * Checks how counted phrases are found in log lines, from hand-written lines up to exhaustive
 * placements. countEvents adds what a line holds to a set of counters, while eventsInLine returns
 * a mask in which bit i stands for countedPhrases[i]. The first two tests compare counters; the
 * others compare masks with a std::string::find for each phrase or with an answer known from how
 * the line was built. Most of these hold eventsInLinePlain to the same mask, and the last one
 * repeats eventsInLine at each processor level to try.
 */
#include "scan/event_counting.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/kernel_cases.h"

#include "scan/phrase_search.h"

namespace daytally {
namespace {

// Every line goes into the same fresh set of counters, so the result is the sum over the lines.
DailyCounters countLines(std::initializer_list<std::string_view> lines) {
    DailyCounters counters;
    for (const std::string_view line : lines)
        countEvents(line, counters);
    return counters;
}

// The whole set is compared with what was counted, so a counter raised by mistake fails a case as
// surely as one missed. A counter named twice here would be expected to stand at 2.
DailyCounters raised(std::initializer_list<Counter> counters) {
    DailyCounters expected;
    for (const Counter counter : counters)
        expected[counter] += 1;
    return expected;
}

TEST(CountEvents, CountsEachPhraseOncePerLineAnywhereInItsOwnCase) {
    using C = Counter;
    // "2400 bps1200 bps 2400 bps" expects 1 for each speed: the second 2400 adds nothing, and
    // phrases need no blank between them. In "Tomcat mail packet uploaDOOR #" the upload phrase
    // breaks off just where another starts, so a failed candidate must not make the search skip
    // the characters after it.
    const struct {
        std::string_view line;
        DailyCounters expected;
    } cases[] = {
        {"", raised({})},
        {"14:02 READY", raised({})},
        {"   Tomcat mail packet upload", raised({C::tomcatUploads})},
        {"   Tomcat mail packet uploads received", raised({C::tomcatUploads})},
        {"Tomcat mail packet download", raised({C::tomcatDownloads})},
        {"Tomcat mail packet downloaded from X",
         raised({C::tomcatDownloads, C::filesDownloaded})},  // the phrases overlap
        {"   FILE.ZIP UPLOADED and OTHER.ZIP downloaded from 3",
         raised({C::filesUploaded, C::filesDownloaded})},
        {"   file.zip uploaded", raised({})},
        {"   FILE.ZIP UPLOADED, UPLOADED again", raised({C::filesUploaded})},
        {"   Newsletter file read", raised({C::newsletterReads})},
        {"   On-line message left", raised({C::messagesLeft})},
        {"   Bulletins read: Bulletin 3, Bulletin 4", raised({C::bulletinsRead})},
        {"   bulletin 3", raised({})},
        {"   Viewed Stats", raised({C::statisticsViewed})},
        {"   Paged sysop at 14:10", raised({C::sysopPaged})},
        {"   paged sysop", raised({})},
        {"   Entered DOOR #4", raised({C::doorsEntered})},
        {"   DOOR#4", raised({})},
        {"   Birthday Greeting shown", raised({C::birthdaysToday})},
        {"   Compressed file viewed: A.ZIP", raised({C::compressedFilesViewed})},
        {"   Listed new files since 12/01/92", raised({C::newFilesListed})},
        {"   Fast Login access allowed", raised({C::fastLoginsAllowed})},
        {"14:02 A [X] - B at 1200 bps 12/21/92", raised({C::calls1200})},
        {"14:02 A [X] - B at 2400 bps 12/21/92", raised({C::calls2400})},
        {"14:02 A [X] - B at 9600 bps 12/21/92", raised({C::calls9600})},
        {"14:02 A [X] - B at 14400 bps 12/21/92", raised({C::calls14400})},
        {"14:02 A [X] - B at 19200 bps 12/21/92", raised({C::calls19200})},
        {"14:02 A [X] - B at 4800 bps", raised({})},
        {"14:02 A [X] - B at 38400 bps", raised({})},
        {"14:02 A [X] - B at 57600 bps", raised({})},
        {"14:02 A [X] - B at 2400bps", raised({})},
        {"2400 bps1200 bps 2400 bps", raised({C::calls2400, C::calls1200})},
        {"14:02 SYSOP [SYSOP] - logged on locally 12/21/92", raised({C::localLogons})},
        {"14:02 ON LOCALLY", raised({})},
        {"Tomcat mail packet uploaDOOR #", raised({C::doorsEntered})},
        {"Bulletin", raised({C::bulletinsRead})},
        {"Bulletin ", raised({C::bulletinsRead})},
        {"Bulleti", raised({})},
        {"DOOR #UPLOADEDBulletinViewed StatsPaged sysopon locally",
         raised({C::doorsEntered, C::filesUploaded, C::bulletinsRead, C::statisticsViewed,
                 C::sysopPaged, C::localLogons})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countLines({c.line}), c.expected) << c.line;
    }
}

TEST(CountEvents, AddsUpOverLinesAndLeavesTheCallerCountersAlone) {
    DailyCounters counters;
    // A value set beforehand shows that countEvents adds to the counters it is given and neither
    // resets nor raises this one.
    counters[Counter::callCount] = 7;
    // 40000 is above 32767, the most a signed 16-bit counter can hold.
    for (int i = 0; i < 40000; ++i)
        countEvents("   Bulletin 1 read", counters);
    // The line carries the marks of a new user, a carrier drop and an exceeded time, yet only its
    // speed may be counted here.
    countEvents("14:02 A [NEWUSER] - B at 2400 bps Off by DROPPING CARRIER EXCEEDED", counters);
    EXPECT_EQ(counters[Counter::bulletinsRead], 40000);  // past what 16 bits hold
    EXPECT_EQ(counters[Counter::calls2400], 1);
    EXPECT_EQ(counters[Counter::callCount], 7);
    EXPECT_EQ(counters[Counter::newUsers], 0);
    EXPECT_EQ(counters[Counter::droppedCarriers], 0);
    EXPECT_EQ(counters[Counter::timeExceeded], 0);
}

// Lines built from pieces of the phrases and common log words, compared with a plain search
// for every phrase: the one-pass search must find exactly what the plain one finds.
TEST(CountEvents, FindsWhatAPlainSearchFinds) {
    // Fragments that can join into a phrase across pieces, such as "on" and " locally", or that
    // stop just short of one.
    std::vector<std::string> pieces = {" ",
                                       "at ",
                                       "bps",
                                       " bps",
                                       "00",
                                       "14",
                                       "192",
                                       "#",
                                       "DOOR",
                                       "Tomcat mail packet ",
                                       "load",
                                       "down",
                                       "up",
                                       "ed from",
                                       "on",
                                       " locally",
                                       "Signed off NORMALLY"};
    // Whole phrases give hits; their halves give near misses, and now and then meet again as a
    // whole phrase.
    for (const CountedPhrase& p : countedPhrases) {
        pieces.emplace_back(p.phrase);
        pieces.emplace_back(p.phrase.substr(0, p.phrase.size() / 2));
        pieces.emplace_back(p.phrase.substr(p.phrase.size() / 2));
    }
    // The fixed seed and the plain remainder below give the same lines on every run, so a failing
    // line comes back.
    std::mt19937 random(12345);
    for (int n = 0; n < 20000; ++n) {
        std::string line;
        // 0 to 7 pieces, so the empty line is tried too.
        const int count = static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i)
            line += pieces[random() % pieces.size()];
        std::uint32_t expected = 0;
        for (std::size_t i = 0; i < countedPhrases.size(); ++i) {
            if (line.find(countedPhrases[i].phrase) != std::string::npos) expected |= 1U << i;
        }
        ASSERT_EQ(eventsInLine(line), expected) << line;
        ASSERT_EQ(eventsInLinePlain(line), expected) << line;
    }
}

// Each phrase at every column of lines of many lengths, so that it stands across every place
// where the line is cut into blocks, and cut short by the line's end.
TEST(CountEvents, FindsAPhraseWhereverItStands) {
    // Expecting exactly one bit also requires that no counted phrase contains another; adding such
    // a phrase to the table would fail here.
    for (std::size_t i = 0; i < countedPhrases.size(); ++i) {
        const std::string phrase(countedPhrases[i].phrase);
        // Columns 0 to 139 carry the phrase across positions 64 and 128.
        for (std::size_t before = 0; before < 140; ++before) {
            for (std::size_t after = 0; after < 20; ++after) {
                const std::string line =
                    std::string(before, 'x') + phrase + std::string(after, 'y');
                ASSERT_EQ(eventsInLine(line), 1U << i) << line;
                ASSERT_EQ(eventsInLinePlain(line), 1U << i) << line;
                // Drops the phrase's last character and everything after it: 8 characters at
                // column 3 leave a line of 3 + 8 - 1 = 10.
                const std::string cut = line.substr(0, before + phrase.size() - 1);
                ASSERT_EQ(eventsInLine(cut), 0U) << cut;
                ASSERT_EQ(eventsInLinePlain(cut), 0U) << cut;
            }
        }
    }
}

// A long line holding every phrase, each after a near miss of it, so that candidates stand
// close together in every 64-position stretch of the line.
TEST(CountEvents, FindsEveryPhraseAmongNearMisses) {
    std::string line;
    for (const CountedPhrase& p : countedPhrases) {
        // The near miss is the phrase with its last character replaced by "_", and the real one
        // follows at once.
        line += p.phrase.substr(0, p.phrase.size() - 1);
        line += '_';
        line += p.phrase;
    }
    // One bit for each phrase: three phrases would give (1 << 3) - 1 = 7. The shift needs fewer
    // than 32 phrases in the table.
    const std::uint32_t all = (1U << countedPhrases.size()) - 1;
    EXPECT_EQ(eventsInLine(line), all);
    EXPECT_EQ(eventsInLinePlain(line), all);
    // Without the whole phrases no bit may be set, so the bits found above came from them and not
    // from the near misses.
    std::string misses;
    for (const CountedPhrase& p : countedPhrases)
        misses += std::string(p.phrase.substr(0, p.phrase.size() - 1)) + "_";
    EXPECT_EQ(eventsInLine(misses), 0U);
}

// The phrases from every offset of lines of every length, cut by every special byte at every
// place: at each level the search the processor allows finds what a search phrase by phrase
// finds, and so does the plain one.
TEST(CountEvents, EveryLevelFindsWhatEachPhraseSearchedAloneFinds) {
    constexpr std::string_view filler =
        "9600 bps UPLOADED Viewed Stats; DOOR #3 Bulletin on locally R ## Tom Vie 14400 bp";
    const std::vector<Processor> levels = testing::levelsToTry();
    std::string last;
    std::uint32_t expected = 0;
    testing::forEveryCase(
        filler,
        [&](std::string_view line, std::size_t offset) {
            // The expected mask depends on the text alone, so it is worked out again only when the
            // text changes, not for each offset. The starting values, an empty line and 0, already
            // agree.
            if (line != last) {
                last = line;
                expected = 0;
                for (std::size_t i = 0; i < countedPhrases.size(); ++i) {
                    if (line.find(countedPhrases[i].phrase) != std::string_view::npos)
                        expected |= 1U << i;
                }
            }
            ASSERT_EQ(phrase_search::eventsInLinePlain(line), expected)
                << "plain, length " << line.size() << " offset " << offset;
            for (const Processor& level : levels) {
                // The named object lasts to the end of the loop body and so covers the search
                // below; an unnamed temporary would be gone before it. A failed ASSERT leaves only
                // this lambda, not the test.
                const testing::LevelInForce inForce(level);
                ASSERT_EQ(eventsInLine(line), expected)
                    << testing::nameOf(level) << ", length " << line.size() << " offset " << offset;
            }
        },
        29);
}

}  // namespace
}  // namespace daytally
