#include "scan/line_kinds.h"

#include <gtest/gtest.h>

namespace daytally {
namespace {

struct KindCase {
    std::string line;
    bool timeStamped;
    bool system;
    bool separator;
    bool copied;
};

TEST(LineKinds, TellsLinesApartByTheirColumns) {
    const KindCase cases[] = {
        {"14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92", true, false, false,
         true},
        {"14:02 READY for a call", true, true, false, false},
        {"14:02  READY for a call", true, false, false, true},  // READY at column 8
        {"14:02 EVENT 3 started", true, true, false, false},
        {"14:02 BBS up", true, true, false, false},
        {"14:02 BB", true, false, false, true},
        {"14:02 *", true, true, false, false},     // "*" at column 7, 7 characters
        {"14:02 ", true, false, false, true},      // too short for "*" at column 7
        {"14:02 READ", true, false, false, true},  // 10 characters: no room for READY
        {"14:02 ready", true, false, false, true},
        {"9", true, false, false, true},
        {"", false, false, false, false},
        {"   Bulletin #3 read", false, false, false, false},
        {"----- 12/21/92", false, false, true, false},
        {"---- 12/21/92", false, false, false, false},
        {"------------------- 12/22/92", false, false, true, false},
        {"Log for 12/21/92", false, false, false, false},
        {"x2:00 Signed off NORMALLY", false, false, false, false},
        // The copy tests run whatever the first character is: a separator-like line is no copy.
        {"12/21 READY", true, true, false, false},
        {"----- READY", false, false, true, false},
        {"abcdefREADY", false, false, false, false},
        {"\xB3"
         "4:00 x",
         false, false, false, false},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(isTimeStampedLine(c.line), c.timeStamped) << c.line;
        EXPECT_EQ(isSystemLine(c.line), c.system) << c.line;
        // A separator line ("-----" first) is never copied.
        if (c.separator) {
            EXPECT_FALSE(c.copied) << c.line;
        }
        EXPECT_EQ(isCopiedLine(c.line), c.copied) << c.line;
    }
}

TEST(LineKinds, FindsSignOffPhrasesOnlyAtColumn7InTheirOwnCase) {
    using Kind = std::optional<SignOffKind>;
    const struct {
        std::string line;
        Kind kind;
    } cases[] = {
        {"14:35 Signed off NORMALLY - Time Logged: 33 with 27 left", SignOffKind::Normal},
        {"14:35 Off by DROPPING CARRIER", SignOffKind::CarrierDrop},
        {"14:35 Off by DROPPING CARRIER!", SignOffKind::CarrierDrop},
        {"14:35 EXCEEDED their time", SignOffKind::ExceededTime},
        {"14:35  Signed off NORMALLY", std::nullopt},
        {"14:35Signed off NORMALLY", std::nullopt},
        {"14:35 Signed off normally", std::nullopt},
        {"14:35 Signed off NORMALL", std::nullopt},
        {"14:35 EXCEEDED THEIR TIME", std::nullopt},
        {"14:35 Off by DROPPING CARRIE", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(signOffKindOf(c.line), c.kind) << c.line;
    }
}

TEST(LineKinds, ComparesTheMonthAndDayOfTheDateField) {
    const struct {
        std::string line;
        bool dated;
        bool today;  // with the system date 12-21-1992
    } cases[] = {
        {"------------------- 12/21/92", true, true},
        {"Log opened 12/21/87", true, true},             // another year: a clock set back
        {"Log opened 12/21/00", true, true},             // the usual year-2000 workaround
        {"Log opened 11/21/92", true, false},            // last month's day of the same number
        {"Log opened 03/21/87", true, false},            // another month and year
        {"Log opened 21/12/92", true, false},            // month and day swapped
        {"------------------- 12/22/92", true, false},   // tomorrow
        {"------------------- 02/21/92", true, false},   // the month's second digit matches
        {"------------------- 10/21/92", true, false},   // the month's first digit matches
        {"------------------- 12/21/92 ", true, false},  // the last 8 characters are "2/21/92 "
        {"12/21", true, true},                           // 5 characters: month and day
        {"ab/21", true, false},                          // today's day, no month
        {"b/21", true, false},                           // shorter than 5: never
        {"x/2", true, false},
        {"14:02 A [X] - Z at 2400 bps 12/21/92", true, true},
        {"14:02 A [X] - Z at 2400 bps 11/21/92", true, false},
        {"no date here 12-21-92", false, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isDatedLine(c.line), c.dated) << c.line;
        EXPECT_EQ(isTodaysDay(dateField(c.line), "12-21-1992"), c.today) << c.line;
    }
    EXPECT_EQ(dateField("short"), "short");
    EXPECT_EQ(dateField("log of 12/21/92"), "12/21/92");
    EXPECT_FALSE(isTodaysDay("12/21/92", "12-2"));
    // Every month of the year against the same day: only the system date's own month matches.
    const std::string months[] = {"01", "02", "03", "04", "05", "06",
                                  "07", "08", "09", "10", "11", "12"};
    for (const std::string& mm : months)
        EXPECT_EQ(isTodaysDay(mm + "/05/26", "07-05-2026"), mm == "07") << mm;
}

// A whole day asked for is its month, day and year; without it, the month and day alone.
TEST(LineKinds, TellsTheDayOfADateField) {
    const struct {
        std::string_view field;
        bool wholeDay;  // the day, year included
        bool monthAndDay;
    } cases[] = {
        {"12/21/92", true, true},   {"12/21/93", false, true}, {"12/20/92", false, false},
        {"11/21/92", false, false}, {"12-21-92", false, true}, {"12/21/9", false, true},
        {"12/21", false, true},     {"12/2", false, false},    {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isTheDay(c.field, "12-21-1992", true), c.wholeDay) << c.field;
        EXPECT_EQ(isTheDay(c.field, "12-21-1992", false), c.monthAndDay) << c.field;
        EXPECT_EQ(isTheDay(c.field, "12-21-1992", true), c.field == dateFieldOf("12-21-1992"))
            << c.field;
    }
}

// A real date: two digits, "/", two digits, "/", two digits, a month 01-12 and a day it has.
TEST(LineKinds, RealDates) {
    const struct {
        std::string_view field;
        bool real;
    } cases[] = {
        {"12/25/26", true},  {"01/01/80", true},  {"12/31/79", true},  {"02/29/00", true},
        {"02/29/96", true},  {"02/29/26", false}, {"02/29/28", true},  {"04/31/26", false},
        {"04/30/26", true},  {"13/01/26", false}, {"00/10/26", false}, {"10/00/26", false},
        {"10/32/26", false}, {"1/25/26 ", false}, {"12-25-26", false}, {"12/25/2", false},
        {"12/2a/26", false}, {" 2/25/26", false}, {"", false},         {"12/25/266", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(realDate(c.field).has_value(), c.real) << c.field;
    }
    // Days count on across months and years, and YY 80-99 are the 1900s, the rest the 2000s.
    EXPECT_EQ(*realDate("01/01/27") - *realDate("12/31/26"), 1);
    EXPECT_EQ(*realDate("03/01/28") - *realDate("02/28/28"), 2);
    EXPECT_EQ(*realDate("01/01/00") - *realDate("12/31/99"), 1);
    EXPECT_LT(*realDate("01/01/80"), *realDate("12/31/79"));  // 1980 before 2079
}

// The lines after the start line that show it was today's day of an earlier year: a call's line
// or a day's heading two days or more on; never an indented line or the BBS's own.
TEST(LineKinds, LinesThatShowAnEarlierYear) {
    const struct {
        std::string_view startLine, line;
        bool earlier;
    } cases[] = {
        {"---------- 12/25/25", "09:00 A [X] - B at 2400 bps 12/27/25", true},
        {"---------- 12/25/25", "09:00 READY for calls 01/03/26", false},  // a system line
        {"---------- 12/25/25", "11:00 EVENT #2 - next backup scheduled 01/10/26", false},
        {"---------- 12/25/25", "09:00 BBS up till 01/03/26", false},
        {"---------- 12/25/25", "09:00 * mail due 01/03/26", false},
        {"---------- 12/25/25", "---------- 12/25/26", true},  // next year's heading
        {"---------- 12/25/25", "Sunday 12/28/25", true},
        {"---------- 12/25/25", "09:00 A [X] - B at 2400 bps 12/25/26", true},
        {"---------- 12/31/99", "09:00 A [X] - B at 2400 bps 01/02/00", true},   // two days on
        {"---------- 12/25/25", "09:00 A [X] - B at 2400 bps 12/26/25", false},  // one day on
        {"---------- 12/25/25", "09:00 A [X] - B at 2400 bps 12/25/25", false},  // the same day
        {"---------- 12/25/25", "09:00 A [X] - B at 2400 bps 12/20/25", false},  // earlier
        {"---------- 12/25/25", "09:00 A [X] - B at 2400 bps 12/25/24", false},
        {"---------- 12/25/25", "   Listed new files since 01/03/26", false},  // no digit first
        {"---------- 12/25/25", "-------------------- 01/03/26", true},
        {"---------- 12/25/25", "\tRead 01/03/26", false},
        {"---------- 12/25/25", " Heading 01/03/26", false},
        {"---------- 12/25/25", "09:00 A [X] - B at 2400 bps 02/30/26", false},   // no real date
        {"---------- 12/25/25", "09:00 A [X] - B at 2400 bps 01/03/26 ", false},  // not its end
        {"---------- 12/25/25", "09:00 Signed off NORMALLY", false},
        {"---------- 12/25/25", "1", false},
        {"---------- 12/25/25", "", false},
        // A start line whose date field is no real date is never shown earlier.
        {"12/25", "09:00 A [X] - B at 2400 bps 01/03/26", false},
        {"Log of 12/25/2X", "09:00 A [X] - B at 2400 bps 01/03/26", false},
        {"Log of 13/25/25", "09:00 A [X] - B at 2400 bps 01/03/26", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LaterDateWatch(c.startLine, 2).showsLaterDate(c.line), c.earlier)
            << c.startLine << " / " << c.line;
    }
}

}  // namespace
}  // namespace daytally

namespace daytally {
namespace {

// One day on is a later date for the part of a day asked for.
TEST(LineKinds, LinesThatShowALaterDay) {
    const struct {
        std::string_view line;
        bool later;
    } cases[] = {
        {"00:05 A [X] - B at 2400 bps 12/26/25", true},
        {"---------- 12/26/25", true},
        {"Saturday 01/02/27", true},
        {"00:05 A [X] - B at 2400 bps 12/25/25", false},
        {"00:05 A [X] - B at 2400 bps 12/24/25", false},
        {"00:05 EVENT next 12/26/25", false},
        {"   Bulletin of 12/26/25", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaterDateWatch("---------- 12/25/25", 1).showsLaterDate(c.line), c.later)
            << c.line;
}

}  // namespace
}  // namespace daytally
