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

}  // namespace
}  // namespace daytally
