#include "display/caller_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/run_error.h"
#include "display_fixture.h"

namespace daytally {
namespace {

using testing::callerColumns;
using testing::carrierSignOff;
using testing::DisplayFixture;
using testing::exceededSignOff;
using testing::localLogonLine;
using testing::logonLine;
using testing::normalSignOff;
using testing::visibleText;

constexpr std::string_view workedLogon =
    "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92";

std::string signOffFor(SignOffKind kind) {
    switch (kind) {
        case SignOffKind::CarrierDrop:
            return std::string(carrierSignOff);
        case SignOffKind::ExceededTime:
            return std::string(exceededSignOff);
        case SignOffKind::Normal:
            break;
    }
    return std::string(normalSignOff);
}

TEST(CallerLine, WorkedExampleNormalAndCarrierDrop) {
    DisplayFixture f;
    f.writeCallerLine(workedLogon, "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left",
                      SignOffKind::Normal);
    f.writeCallerLine(workedLogon, "14:35 Off by DROPPING CARRIER - Time Logged: 33 with 27 left",
                      SignOffKind::CarrierDrop);
    ASSERT_EQ(f.lines.size(), 2u);
    EXPECT_EQ(f.lines[0],
              "@0E@12/21/92 @0A@14:02 @0B@JOHN Q PUBLIC       SPRINGFIELD, IL       "
              "@0D@14:35@0F@  2400 @0E@   @0C@ @0E@  33@00@");
    EXPECT_EQ(f.lines[1],
              "@4F@12/21/92 14:02 JOHN Q PUBLIC       SPRINGFIELD, IL       14:35  2400 "
              "@0E@  @4F@C@0F@  @0E@ 33@00@");
    EXPECT_EQ(f.counters[Counter::callCount], 2);
    EXPECT_EQ(f.counters[Counter::droppedCarriers], 1);
    EXPECT_EQ(f.counters[Counter::newUsers], 0);
    EXPECT_EQ(f.counters[Counter::timeExceeded], 0);
}

TEST(CallerLine, WorkedExampleExceededTime) {
    DisplayFixture f;
    f.writeCallerLine(workedLogon, exceededSignOff, SignOffKind::ExceededTime);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0],
              "@0C@12/21/92 14:02 JOHN Q PUBLIC       SPRINGFIELD, IL       14:35  2400 "
              "@0E@   @0C@@0C@X@0F@ @0E@ 33@00@");
    EXPECT_EQ(f.lines[0].substr(0, 4), "@0C@");
    EXPECT_EQ(callerColumns(f.lines[0]).exceeded, 'X');
    EXPECT_EQ(f.counters[Counter::callCount], 1);
    EXPECT_EQ(f.counters[Counter::timeExceeded], 1);
}

// Every kind in every form, with the counts it adds.
TEST(CallerLine, FormsOfEachKind) {
    struct Case {
        SignOffKind kind;
        std::string logon;
        std::string line;
        DailyCounters counts;
    };
    const std::string remote = logonLine("JOHN Q PUBLIC");
    const std::string newUser = logonLine("JOHN Q PUBLIC", "NEWUSER");
    const std::string local = localLogonLine("JOHN Q PUBLIC");
    auto counts = [](long long calls, long long users, long long drops, long long exceeded) {
        DailyCounters c;
        c[Counter::callCount] = calls;
        c[Counter::newUsers] = users;
        c[Counter::droppedCarriers] = drops;
        c[Counter::timeExceeded] = exceeded;
        return c;
    };
    const Case cases[] = {
        {SignOffKind::Normal, remote,
         "@0E@12/21/92 @0A@14:02 @0B@JOHN Q PUBLIC       SPRINGFIELD, IL       @0D@14:35@0F@  "
         "2400 @0E@   @0C@ @0E@  33@00@",
         counts(1, 0, 0, 0)},
        {SignOffKind::Normal, newUser,
         "@1E@12/21/92 14:02 JOHN Q PUBLIC       SPRINGFIELD, IL       14:35  2400 @0E@ "
         "@1E@N@0F@ @0C@  @0E@ 33@00@",
         counts(1, 1, 0, 0)},
        {SignOffKind::Normal, local,
         "@0E@12/21/92 @0A@14:02 @0B@JOHN Q PUBLIC       SPRINGFIELD, IL       @0D@14:35@0F@ "
         "38400    @0C@  @0E@ 33@00@",
         counts(1, 0, 0, 0)},
        {SignOffKind::CarrierDrop, remote,
         "@4F@12/21/92 14:02 JOHN Q PUBLIC       SPRINGFIELD, IL       14:35  2400 @0E@  "
         "@4F@C@0F@  @0E@ 33@00@",
         counts(1, 0, 1, 0)},
        {SignOffKind::CarrierDrop, newUser,
         "@4F@12/21/92 14:02 JOHN Q PUBLIC       SPRINGFIELD, IL       14:35  2400 @0E@ "
         "@1E@N@0F@@4F@C@0F@  @0E@ 33@00@",
         counts(1, 1, 1, 0)},
        {SignOffKind::CarrierDrop, local,
         "@0E@12/21/92 @0A@14:02 @0B@JOHN Q PUBLIC       SPRINGFIELD, IL       @0D@14:35@0F@ "
         "38400   @4F@C@0F@@0C@ @0E@  33@00@",
         counts(1, 0, 0, 0)},
        {SignOffKind::ExceededTime, remote,
         "@0C@12/21/92 14:02 JOHN Q PUBLIC       SPRINGFIELD, IL       14:35  2400 @0E@   "
         "@0C@@0C@X@0F@ @0E@ 33@00@",
         counts(1, 0, 0, 1)},
        {SignOffKind::ExceededTime, newUser,
         "@1E@12/21/92 14:02 JOHN Q PUBLIC       SPRINGFIELD, IL       14:35  2400 @0E@ "
         "@1E@N@0F@ @0C@@0C@X@0F@@0E@  33@00@",
         counts(1, 1, 0, 1)},
        {SignOffKind::ExceededTime, local,
         "@0E@12/21/92 @0A@14:02 @0B@JOHN Q PUBLIC       SPRINGFIELD, IL       @0D@14:35@0F@ "
         "38400    @0C@@0C@X@0F@@0E@  33@00@",
         counts(1, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        DisplayFixture f;
        f.writeCallerLine(c.logon, signOffFor(c.kind), c.kind);
        ASSERT_EQ(f.lines.size(), 1u);
        EXPECT_EQ(f.lines[0], c.line);
        EXPECT_EQ(f.counters, c.counts);
        EXPECT_EQ(visibleText(f.lines[0]).size(), 77u);
    }
}

TEST(CallerLine, VisibleColumnsOfEachKind) {
    struct Case {
        SignOffKind kind;
        char carrier, exceeded;
    };
    const Case cases[] = {{SignOffKind::Normal, ' ', ' '},
                          {SignOffKind::CarrierDrop, 'C', ' '},
                          {SignOffKind::ExceededTime, ' ', 'X'}};
    for (const auto& c : cases) {
        for (const bool isNew : {false, true}) {
            DisplayFixture f;
            f.writeCallerLine(logonLine("JOHN Q PUBLIC", isNew ? "NEWUSER" : "REGULAR"),
                              signOffFor(c.kind), c.kind);
            ASSERT_EQ(f.lines.size(), 1u);
            const auto columns = callerColumns(f.lines[0]);
            EXPECT_EQ(columns.date, "12/21/92");
            EXPECT_EQ(columns.logonTime, "14:02");
            EXPECT_EQ(columns.name, "JOHN Q PUBLIC      ");
            EXPECT_EQ(columns.place, "SPRINGFIELD, IL      ");
            EXPECT_EQ(columns.logoffTime, "14:35");
            EXPECT_EQ(columns.speed, " 2400 ");
            EXPECT_EQ(columns.newUser, isNew ? 'N' : ' ');
            EXPECT_EQ(columns.carrier, c.carrier);
            EXPECT_EQ(columns.exceeded, c.exceeded);
            EXPECT_EQ(columns.minutes, " 33");
            EXPECT_TRUE(columns.blanksBetween);
        }
    }
}

TEST(CallerLine, NameWidths) {
    struct Case {
        std::string name;
        std::size_t width;
        std::string shown;
    };
    const std::string name25 = "ALEXANDRA MARGARET SMYTHE";
    const std::string name35 = "ALEXANDRA MARGARET SMYTHE-WORTHINGS";
    const Case cases[] = {
        {"JOHN Q PUBLIC JUNIOR", 20, "JOHN Q PUBLIC JUNIOR"},
        {"JOHN Q PUBLIC JUNIO", 19, "JOHN Q PUBLIC JUNIO"},
        {name25, 25, name25},
        {name35, 30, name35.substr(0, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayFixture f;
        f.writeCallerLine(logonLine(c.name), normalSignOff, SignOffKind::Normal);
        ASSERT_EQ(f.lines.size(), 1u);
        const auto columns = callerColumns(f.lines[0], c.width);
        EXPECT_EQ(columns.name, c.shown);
        EXPECT_EQ(columns.place, "SPRINGFIELD, IL      ");
        EXPECT_EQ(columns.minutes, " 33");
        EXPECT_TRUE(columns.blanksBetween);
    }
}

// The line written straight from the two lines is the line made from the caller fields, also
// for logon lines too short for a time or a name before their "[".
TEST(CallerLine, WrittenLineIsTheLineOfTheCallerFields) {
    const std::string lines[] = {
        std::string(workedLogon),
        "1:[SYSOP] - HOME on locally 12/21/92",
        "1 [SYSOP] - HOME on locally 12/21/92",
        "14:02 [NEWUSER] - X at 9600 bps 12/21/92",
        "14:02 J [REGULAR] -  at 1200 bps 12/21/92",
        "14:02 " + std::string(40, 'N') + " [REGULAR] - " + std::string(30, 'P') +
            " at 2400 bps 12/21/92",
    };
    const std::string signOffs[] = {std::string(normalSignOff), "14:35 Off by DROPPING CARRIER",
                                    "14 EXCEEDED their time - Time Logged: 1234567 with 0 left"};
    const SignOffKind kinds[] = {SignOffKind::Normal, SignOffKind::CarrierDrop,
                                 SignOffKind::ExceededTime};
    for (const std::string& logon : lines) {
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(logon + " / " + signOffs[k]);
            DisplayFixture f;
            f.writeCallerLine(logon, signOffs[k], kinds[k]);
            const auto fields = callFields(logon, signOffs[k], kinds[k]);
            ASSERT_TRUE(fields);
            ASSERT_EQ(f.lines.size(), 1u);
            const LineForm form = f.counters[Counter::newUsers] > 0 ? LineForm::NewUser
                                  : fields->speed() == localSpeed   ? LineForm::Local
                                                                    : LineForm::Regular;
            EXPECT_EQ(f.lines[0], callerLineText(*fields, kinds[k], form));
        }
    }
}

TEST(CallerLine, PlaceTexts) {
    struct Case {
        std::string place;
        std::string shown;
    };
    const Case cases[] = {
        {"", "<A Distant Planet>   "},   // the blank before "at" stands alone
        {"X", "X                    "},  // X and the blank before "at"
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST "},
        {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRSTU"},  // 22 with the blank: cut to 21
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        DisplayFixture f;
        f.writeCallerLine(logonLine("JOHN Q PUBLIC", "REGULAR", c.place), normalSignOff,
                          SignOffKind::Normal);
        ASSERT_EQ(f.lines.size(), 1u);
        EXPECT_EQ(callerColumns(f.lines[0]).place, c.shown);
    }
}

TEST(CallerLine, PlaceOfNoCharactersOrOneBlank) {
    // "at" right after the three unread characters: no place; one blank before it: one blank.
    const std::string lines[] = {"14:02 JOHN Q PUBLIC [REGULAR] - at 2400 bps 12/21/92",
                                 "14:02 JOHN Q PUBLIC [REGULAR] -  at 2400 bps 12/21/92"};
    for (const auto& logon : lines) {
        DisplayFixture f;
        f.writeCallerLine(logon, normalSignOff, SignOffKind::Normal);
        ASSERT_EQ(f.lines.size(), 1u);
        EXPECT_EQ(callerColumns(f.lines[0]).place, "<A Distant Planet>   ");
    }
}

TEST(CallerLine, LocallyWinsOverAnEarlierAt) {
    DisplayFixture f;
    f.writeCallerLine("14:02 Pat Mathers [SYSOP] - SEAT 1 HOME on locally 12/21/92", normalSignOff,
                      SignOffKind::Normal);
    ASSERT_EQ(f.lines.size(), 1u);
    const auto columns = callerColumns(f.lines[0]);
    EXPECT_EQ(columns.name, "Pat Mathers        ");
    EXPECT_EQ(columns.place, "SEAT 1 HOME          ");
    EXPECT_EQ(columns.speed, "38400 ");
}

TEST(CallerLine, NewUserSpellings) {
    struct Case {
        SignOffKind kind;
        std::string marker;
        bool isNew;
    };
    const Case cases[] = {
        {SignOffKind::Normal, "NEWUSER", true},       {SignOffKind::Normal, "NewUser", true},
        {SignOffKind::Normal, "newuser", true},       {SignOffKind::Normal, "NEWBIE", false},
        {SignOffKind::ExceededTime, "NEWUSER", true}, {SignOffKind::ExceededTime, "NewUs", true},
        {SignOffKind::ExceededTime, "newus", true},   {SignOffKind::CarrierDrop, "NEWUS", true},
        {SignOffKind::CarrierDrop, "NewUs", false},   {SignOffKind::CarrierDrop, "newus", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        DisplayFixture f;
        f.writeCallerLine(logonLine("JOHN Q PUBLIC", c.marker), signOffFor(c.kind), c.kind);
        ASSERT_EQ(f.lines.size(), 1u);
        EXPECT_EQ(callerColumns(f.lines[0]).newUser, c.isNew ? 'N' : ' ');
        EXPECT_EQ(f.counters[Counter::newUsers], c.isNew ? 1 : 0);
        EXPECT_EQ(f.counters[Counter::callCount], 1);
    }
}

TEST(CallerLine, WhichCallsAreListed) {
    struct Case {
        const char* what;
        std::string logon;
        std::string showLocals;
        bool listed;
    };
    const Case cases[] = {
        {"remote today", logonLine("JOHN Q PUBLIC"), "N", true},
        {"remote, today in another year",
         logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "12/21/88"), "N", true},
        {"remote, today's day in another month",
         logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "11/21/92"), "N", false},
        {"remote, today's month on another day",
         logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "12/12/92"), "N", false},
        {"remote, another day",
         logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "12/20/92"), "Y", false},
        {"local, locals shown", localLogonLine("SAM SYSOP"), "Y", true},
        {"local on another day", localLogonLine("SAM SYSOP", "SYSOP", "11/02/92"), "Y", true},
        {"local, locals not shown", localLogonLine("SAM SYSOP"), "N", false},
        {"local, lower-case y", localLogonLine("SAM SYSOP"), "y", false},
        {"38400 bps, locals shown",
         logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "11/02/92", "38400"), "Y", true},
        {"38400 bps, locals not shown",
         logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "12/21/92", "38400"), "N", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayFixture f;
        f.settings.showLocals = c.showLocals;
        f.writeCallerLine(c.logon, carrierSignOff, SignOffKind::CarrierDrop);
        EXPECT_EQ(f.lines.size(), c.listed ? 1u : 0u);
        EXPECT_EQ(f.counters[Counter::callCount], c.listed ? 1 : 0);
        EXPECT_EQ(f.run.progress.count(), 2);
    }
}

// Every "@" of a field cut from the log is written as "?"; the line's own codes stay, and the
// line is the one a log with "?" in those places gives.
TEST(CallerLine, AtSignsFromTheLogAreWrittenAsQuestionMarks) {
    const struct {
        const char* what;
        std::string logon, signOff;
    } cases[] = {
        {"name", logonLine("@CLS@@PAUSE@"), std::string(normalSignOff)},
        {"name of codes only", logonLine(std::string(30, '@')), std::string(normalSignOff)},
        {"place", logonLine("JOHN Q PUBLIC", "REGULAR", "@4F@HELL@"), std::string(normalSignOff)},
        {"speed", logonLine("JOHN Q PUBLIC", "REGULAR", "HOME", "12/21/92", "@@@@"),
         std::string(normalSignOff)},
        {"logon time", "1@:@@ JOHN [REGULAR] - HOME at 2400 bps 12/21/92",
         std::string(normalSignOff)},
        {"date of a local logon", localLogonLine("SAM SYSOP", "SYSOP", "@PAUSE@@"),
         std::string(normalSignOff)},
        {"logoff time", logonLine("JOHN Q PUBLIC"), "1@:@5 Signed off NORMALLY"},
        {"minutes", logonLine("JOHN Q PUBLIC"),
         "14:35 Off by DROPPING CARRIER - Time Logged: @CLS@ with 0 left"},
    };
    auto defused = [](std::string text) {
        std::replace(text.begin(), text.end(), '@', '?');
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SignOffKind kind = *signOffKindOf(c.signOff);
        DisplayFixture f, reference;
        f.writeCallerLine(c.logon, c.signOff, kind);
        reference.writeCallerLine(defused(c.logon), defused(c.signOff), kind);
        ASSERT_EQ(f.lines.size(), 1u);
        EXPECT_EQ(f.lines, reference.lines);
        EXPECT_EQ(visibleText(f.lines[0]).find('@'), std::string::npos) << f.lines[0];
        EXPECT_EQ(f.counters, reference.counters);
    }
    DisplayFixture f;
    f.writeCallerLine(logonLine("@CLS@@PAUSE@"), normalSignOff, SignOffKind::Normal);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0],
              "@0E@12/21/92 @0A@14:02 @0B@?CLS??PAUSE?        SPRINGFIELD, IL       "
              "@0D@14:35@0F@  2400 @0E@   @0C@ @0E@  33@00@");
    // The logon date heads the statistics as the log has it; the heading defuses it.
    DisplayFixture local;
    local.writeCallerLine(localLogonLine("SAM SYSOP", "SYSOP", "@PAUSE@@"), normalSignOff,
                          SignOffKind::Normal);
    EXPECT_EQ(local.callers.logonDate(), "@PAUSE@@");
}

TEST(CallerLine, LocalLinesAddOnlyToTheCallCount) {
    DisplayFixture f;
    const std::string fast =
        logonLine("JOHN Q PUBLIC", "NEWUSER", "SPRINGFIELD, IL", "12/21/92", "38400");
    f.writeCallerLine(fast, carrierSignOff, SignOffKind::CarrierDrop);
    f.writeCallerLine(localLogonLine("SAM SYSOP", "NEWUSER"), exceededSignOff,
                      SignOffKind::ExceededTime);
    ASSERT_EQ(f.lines.size(), 2u);
    EXPECT_EQ(callerColumns(f.lines[0]).speed, "38400 ");
    EXPECT_EQ(callerColumns(f.lines[0]).newUser, 'N');
    EXPECT_EQ(callerColumns(f.lines[0]).carrier, 'C');
    EXPECT_EQ(callerColumns(f.lines[1]).exceeded, 'X');
    DailyCounters expected;
    expected[Counter::callCount] = 2;
    EXPECT_EQ(f.counters, expected);
}

// However long the minutes text, the line holds it whole.
TEST(CallerLine, MinutesOfAnyLength) {
    for (const std::size_t length : {1u, 150u, 400u}) {
        DisplayFixture f;
        const std::string minutes(length, '7');
        f.writeCallerLine(workedLogon,
                          "14:35 Signed off NORMALLY - Time Logged: " + minutes + " with 27 left",
                          SignOffKind::Normal);
        ASSERT_EQ(f.lines.size(), 1u);
        EXPECT_EQ(f.lines[0],
                  "@0E@12/21/92 @0A@14:02 @0B@JOHN Q PUBLIC       SPRINGFIELD, IL       "
                  "@0D@14:35@0F@  2400 @0E@   @0C@ @0E@  " +
                      minutes + "@00@");
    }
}

TEST(CallerLine, SignOffWithoutTimeLoggedHasBlankMinutes) {
    DisplayFixture f;
    f.writeCallerLine(workedLogon, "14:35 Signed off NORMALLY", SignOffKind::Normal);
    ASSERT_EQ(f.lines.size(), 1u);
    const std::string text = visibleText(f.lines[0]);
    EXPECT_EQ(text.substr(text.size() - 2), "  ");
    EXPECT_EQ(callerColumns(f.lines[0]).minutes, " ");
}

// Pairs that cannot be cut are skipped: no line, no count, no field, only the progress step.
TEST(CallerLine, MalformedPairsAreSkipped) {
    struct Case {
        const char* what;
        std::string logon;
        std::string signOff;
    };
    const Case cases[] = {
        {"empty logon line", "", std::string(normalSignOff)},
        {"no [", "14:02 JOHN Q PUBLIC - SPRINGFIELD, IL at 2400 bps 12/21/92",
         std::string(normalSignOff)},
        {"[ in column 1", "[REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92",
         std::string(normalSignOff)},
        {"another sign-off line", std::string(normalSignOff), std::string(normalSignOff)},
        {"Time Logged: without with", std::string(workedLogon),
         "14:35 Signed off NORMALLY - Time Logged: 33"},
        {"with too close after Logged:", std::string(workedLogon),
         "14:35 Signed off NORMALLY - Time Logged:with"},
        {"bps before column 7", "1 bps JOHN [REGULAR] - SPRINGFIELD, IL at 12/21/92",
         std::string(normalSignOff)},
        {"at before the place", "14:02 Pat Mathers [REGULAR] - SPRINGFIELD, IL 2400 bps 12/21/92",
         std::string(normalSignOff)},
        {"locally too close after ]", "14:02 SAM SYSOP [SYSOP]locally 12/21/92",
         std::string(normalSignOff)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayFixture f;
        f.writeCallerLine(workedLogon, normalSignOff, SignOffKind::Normal);
        const std::string before = f.callers.logonDate();
        const DailyCounters counted = f.counters;
        f.writeCallerLine(c.logon, c.signOff, SignOffKind::Normal);
        EXPECT_EQ(f.lines.size(), 1u);
        EXPECT_EQ(f.counters, counted);
        EXPECT_EQ(f.callers.logonDate(), before);
        EXPECT_EQ(f.run.progress.count(), 3);
    }
}

TEST(CallerLine, PlaceWithoutStartOrEndIsADistantPlanet) {
    const std::string lines[] = {
        "14:02 JOHN Q PUBLIC [REGULAR - SPRINGFIELD, IL at 2400 bps 12/12/92",
        "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL 2400 bps 12/12/92",
    };
    for (const auto& logon : lines) {
        SCOPED_TRACE(logon);
        DisplayFixture f;
        f.run.today = "12-12-1992";
        f.writeCallerLine(workedLogon, normalSignOff, SignOffKind::Normal);
        f.writeCallerLine(logon, normalSignOff, SignOffKind::Normal);
        ASSERT_EQ(f.lines.size(), 1u);
        EXPECT_EQ(callerColumns(f.lines[0]).place, "<A Distant Planet>   ");
    }
}

TEST(CallerLine, LogonDateFollowsEveryWellFormedCall) {
    DisplayFixture f;
    f.writeCallerLine(logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "12/20/92"),
                      normalSignOff, SignOffKind::Normal);
    EXPECT_TRUE(f.lines.empty());
    EXPECT_EQ(f.callers.logonDate(), "12/20/92");
    f.writeCallerLine("", normalSignOff, SignOffKind::Normal);
    EXPECT_EQ(f.callers.logonDate(), "12/20/92");
}

TEST(CallerLine, ProgressAdvancesOnRowTwoForEverySignOff) {
    DisplayFixture f;
    f.settings.showLocals = "N";
    f.writeCallerLine(workedLogon, normalSignOff, SignOffKind::Normal);
    f.writeCallerLine(localLogonLine("SAM SYSOP"), normalSignOff, SignOffKind::Normal);
    f.writeCallerLine("", normalSignOff, SignOffKind::Normal);
    EXPECT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.run.progress.count(), 4);
    EXPECT_EQ(f.run.progress.spinnerPhase(), 4);
    EXPECT_EQ(f.console.screen.rowBytes(2).substr(39, 15), "Writing Line: 3");
}

}  // namespace
}  // namespace daytally
