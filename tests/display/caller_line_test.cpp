/*
 * Checks how a logon line and a sign-off line from the log become one coloured caller line, which
 * counters the call adds to, and which calls are left out. A test hands such a pair and its
 * sign-off kind to the fixture's writeCallerLine, then reads the outcome from the fixture: the
 * lines, the counters, the logon date and the progress. Whole lines are compared where the colour
 * codes matter; visibleText and callerColumns serve where only the text or a column does. The
 * fixture keeps its state between calls, so the table tests build a new one for each case, and a
 * second call on the same fixture adds to what the first left.
 */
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

// The time fills columns 1 to 5 and the name starts in column 7. Three unread characters follow
// the "]", then comes the place, which runs up to "at" and so takes in the blank before it. The
// speed shown is the six characters before "bps", here " 2400 ".
constexpr std::string_view workedLogon =
    "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92";

// Gives a well-formed sign-off line that agrees with the kind, since writeCallerLine is handed the
// line and the kind separately and a test must keep the two in step.
std::string signOffFor(SignOffKind kind) {
    switch (kind) {
        case SignOffKind::CarrierDrop:
            return std::string(carrierSignOff);
        case SignOffKind::ExceededTime:
            return std::string(exceededSignOff);
        // Normal leaves the switch for the return below it, so the function still ends in a return
        // for a value that no case names.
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
    // Without the codes, the date stands in columns 1 to 8, the logon time in 10 to 14, the name
    // in 16 to 34, the place in 36 to 56, the logoff time in 58 to 62 and the speed in 64 to 69.
    // The flags N, C and X have columns 71, 72 and 73, and the minutes start at 75 with the blank
    // that follows "Logged:", giving " 33".
    EXPECT_EQ(f.lines[0],
              "@0E@12/21/92 @0A@14:02 @0B@JOHN Q PUBLIC       SPRINGFIELD, IL       "
              "@0D@14:35@0F@  2400 @0E@   @0C@ @0E@  33@00@");
    // A dropped carrier gives date to speed a single colour, where the normal line changes colour
    // between fields. The visible text differs only in the C of column 72.
    EXPECT_EQ(f.lines[1],
              "@4F@12/21/92 14:02 JOHN Q PUBLIC       SPRINGFIELD, IL       14:35  2400 "
              "@0E@  @4F@C@0F@  @0E@ 33@00@");
    // Both calls went into one fixture, so the call count is 2, while the drop count comes from
    // the second call alone.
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
    // The comparison above already covers these four characters; this one names the lead colour on
    // its own, so a failure shows whether the lead or something further along the line is wrong.
    EXPECT_EQ(f.lines[0].substr(0, 4), "@0C@");
    EXPECT_EQ(callerColumns(f.lines[0]).exceeded, 'X');
    EXPECT_EQ(f.counters[Counter::callCount], 1);
    EXPECT_EQ(f.counters[Counter::timeExceeded], 1);
}

// Every kind in every form, with the counts it adds.
TEST(CallerLine, FormsOfEachKind) {
    // One row: the kind and logon line that go in, and the exact line and counters that must come
    // out.
    struct Case {
        SignOffKind kind;
        std::string logon;
        std::string line;
        DailyCounters counts;
    };
    const std::string remote = logonLine("JOHN Q PUBLIC");
    const std::string newUser = logonLine("JOHN Q PUBLIC", "NEWUSER");
    const std::string local = localLogonLine("JOHN Q PUBLIC");
    // The arguments stand in the order calls, new users, dropped carriers, exceeded. Counters not
    // named here keep the value a new DailyCounters has, so comparing the whole object also
    // catches a step in a counter that should have been left alone.
    auto counts = [](long long calls, long long users, long long drops, long long exceeded) {
        DailyCounters c;
        c[Counter::callCount] = calls;
        c[Counter::newUsers] = users;
        c[Counter::droppedCarriers] = drops;
        c[Counter::timeExceeded] = exceeded;
        return c;
    };
    // The lead colour follows from kind and form together. A new user turns a normal or exceeded
    // line to "@1E@", but a dropped carrier keeps "@4F@" even then and shows both N and C. A local
    // line keeps the many-coloured normal layout for each kind: its C or X is shown but not
    // counted, hence counts(1, 0, 0, 0).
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
        // The codes fall in different places from form to form, yet with two-digit minutes the
        // visible width must be the same: 74 columns up to the minutes field, then " 33".
        EXPECT_EQ(visibleText(f.lines[0]).size(), 77u);
    }
}

// The kind alone decides the C and X columns and the marker alone decides the N column, so each
// kind is run with both markers and neither may disturb the other.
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
            // Complements the field checks, which would not notice a stray character standing
            // between two fields.
            EXPECT_TRUE(columns.blanksBetween);
        }
    }
}

// A name longer than 19 characters takes its extra columns from the blanks that end the place,
// keeping one, and is cut where they run out: every line keeps the columns of a 19-character
// name, and a name of 19 or fewer is padded as ever.
TEST(CallerLine, NameWidths) {
    struct Case {
        std::string name, place;
        std::string shown;  // columns 16 to 56: the name, a blank and the place
    };
    // The place field has 21 columns, so "SPRINGFIELD, IL" leaves 6 blanks. One is kept and 5 go
    // to the name, which may then fill 19 + 5 = 24 columns: this name of 25 loses its last letter,
    // and so does any longer one. "HOME" leaves 17 blanks, of which the same name needs only 6 and
    // is shown whole. The text for an empty place has 18 characters and gives up 2, so the name is
    // cut at 21.
    const std::string name25 = "ALEXANDRA MARGARET SMYTHE";
    const std::string name35 = "ALEXANDRA MARGARET SMYTHE-WORTHINGS";
    const std::string springfield = "SPRINGFIELD, IL";
    const Case cases[] = {
        {"JOHN Q PUBLIC", springfield, "JOHN Q PUBLIC       SPRINGFIELD, IL      "},
        {"JOHN Q PUBLIC JUNIO", springfield, "JOHN Q PUBLIC JUNIO SPRINGFIELD, IL      "},
        {"JOHN Q PUBLIC JUNIOR", springfield, "JOHN Q PUBLIC JUNIOR SPRINGFIELD, IL     "},
        {name25, springfield, "ALEXANDRA MARGARET SMYTH SPRINGFIELD, IL "},
        {name35, springfield, "ALEXANDRA MARGARET SMYTH SPRINGFIELD, IL "},
        {"BARTHOLOMEW FITZWILLIAM-SMYTHE", springfield,
         "BARTHOLOMEW FITZWILLIAM- SPRINGFIELD, IL "},
        {name25, "HOME", "ALEXANDRA MARGARET SMYTHE HOME           "},
        // A place of 20 characters and the blank before "at" fills the 21: nothing to give.
        {name25, "STRATFORD-UPON-AVON,", "ALEXANDRA MARGARET  STRATFORD-UPON-AVON, "},
        {name25, "", "ALEXANDRA MARGARET SM <A Distant Planet> "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.place);
        DisplayFixture f;
        f.writeCallerLine(logonLine(c.name, "REGULAR", c.place), normalSignOff,
                          SignOffKind::Normal);
        ASSERT_EQ(f.lines.size(), 1u);
        const std::string text = visibleText(f.lines[0]);
        // Offset 15 is column 16, and 41 columns are 19 for the name, 1 blank and 21 for the
        // place. The sum stays 41 however the two share it.
        EXPECT_EQ(text.substr(15, 41), c.shown.substr(0, 41));
        const auto columns = callerColumns(f.lines[0]);
        // The columns after the place must not move when the name borrows from it; the logoff
        // time, the minutes and the full width show that they stay put.
        EXPECT_EQ(columns.logoffTime, "14:35");
        EXPECT_EQ(columns.minutes, " 33");
        EXPECT_EQ(text.size(), 77u);
    }
}

// The line written straight from the two lines is the line made from the caller fields, also
// for logon lines too short for a time or a name before their "[".
TEST(CallerLine, WrittenLineIsTheLineOfTheCallerFields) {
    // After the worked example come logon lines with a cut-off time and no name, one with a time
    // but no name, one with an empty place, and one whose name of 40 and place of 30 both overrun
    // their fields.
    const std::string lines[] = {
        std::string(workedLogon),
        "1:[SYSOP] - HOME on locally 12/21/92",
        "1 [SYSOP] - HOME on locally 12/21/92",
        "14:02 [NEWUSER] - X at 9600 bps 12/21/92",
        "14:02 J [REGULAR] -  at 1200 bps 12/21/92",
        "14:02 " + std::string(40, 'N') + " [REGULAR] - " + std::string(30, 'P') +
            " at 2400 bps 12/21/92",
    };
    // Entry k goes with entry k of kinds, so the two arrays must keep the same order. The second
    // line has no "Time Logged:" part; the third has only two characters of a time and minutes of
    // seven digits.
    const std::string signOffs[] = {std::string(normalSignOff), "14:35 Off by DROPPING CARRIER",
                                    "14 EXCEEDED their time - Time Logged: 1234567 with 0 left"};
    const SignOffKind kinds[] = {SignOffKind::Normal, SignOffKind::CarrierDrop,
                                 SignOffKind::ExceededTime};
    for (const std::string& logon : lines) {
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(logon + " / " + signOffs[k]);
            DisplayFixture f;
            f.writeCallerLine(logon, signOffs[k], kinds[k]);
            // Cuts the same pair a second time, apart from the writer, so that the two ways to a
            // line can be compared below.
            const auto fields = callFields(logon, signOffs[k], kinds[k]);
            ASSERT_TRUE(fields);
            ASSERT_EQ(f.lines.size(), 1u);
            // callerLineText has to be told the form, so it is worked out from what the call left
            // behind. The fixture is new, so a newUsers count above zero can only come from this
            // call; that is asked first, then the local speed, and anything else is regular.
            const LineForm form = f.counters[Counter::newUsers] > 0 ? LineForm::NewUser
                                  : fields->speed() == localSpeed   ? LineForm::Local
                                                                    : LineForm::Regular;
            EXPECT_EQ(f.lines[0], callerLineText(*fields, kinds[k], form));
        }
    }
}

// The blank before "at" belongs to the place. A place of 20 letters therefore fills the 21 columns
// exactly, and one of 21 letters makes 22 and loses that blank, not a letter.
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

// The name holds "at" twice, in "Pat" and in "Mathers", both before the "[". A cut at the first
// "at" would end the place before it starts, so "locally" has to be looked at first. The place
// then stops before " on locally", and the speed reads 38400 although the line names none.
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
    // Normal and exceeded calls take the marker in upper, lower or mixed case, while a dropped
    // carrier takes only capitals: "NewUs" is new for ExceededTime and not for CarrierDrop.
    // "NEWUS" without its last two letters is enough for a drop, and "NEWBIE" shows that "NEW"
    // alone is not enough.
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
        // The N in the line and the counter must agree; a marker that is not recognised still
        // leaves the call itself counted.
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
    // Today is matched on month and day without the year, so 12/21/88 is listed beside 12/21/92
    // while 11/21/92 and 12/12/92 are not. Local calls pass the same date check and also need
    // showLocals to be exactly "Y"; a lower-case "y" counts as no.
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
        {"local on another day", localLogonLine("SAM SYSOP", "SYSOP", "11/02/92"), "Y", false},
        {"local, today's day in another month", localLogonLine("SAM SYSOP", "SYSOP", "11/21/92"),
         "Y", false},
        {"local, today in another year", localLogonLine("SAM SYSOP", "SYSOP", "12/21/88"), "Y",
         true},
        {"local, locals not shown", localLogonLine("SAM SYSOP"), "N", false},
        {"local, lower-case y", localLogonLine("SAM SYSOP"), "y", false},
        // A remote call at 38400 bps is a remote call: today's is listed, another day's is not.
        {"38400 bps today, locals not shown",
         logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "12/21/92", "38400"), "N", true},
        {"38400 bps on another day, locals shown",
         logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "11/02/92", "38400"), "Y", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayFixture f;
        f.settings.showLocals = c.showLocals;
        f.writeCallerLine(c.logon, carrierSignOff, SignOffKind::CarrierDrop);
        EXPECT_EQ(f.lines.size(), c.listed ? 1u : 0u);
        EXPECT_EQ(f.counters[Counter::callCount], c.listed ? 1 : 0);
        // The progress starts at 1 and moves on for each pair handed in, listed or not.
        EXPECT_EQ(f.progress.count(), 2);
    }
}

// A day asked for is one whole day: its calls, remote or local, with its year; and it heads the
// statistics whatever other day's call came last.
TEST(CallerLine, ADayAskedForListsThatWholeDayOnly) {
    const struct {
        const char* what;
        std::string logon;
        bool listed;
    } cases[] = {
        {"remote of the day", logonLine("JOHN Q PUBLIC"), true},
        {"remote, the day of another year",
         logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "12/21/88"), false},
        {"local of the day", localLogonLine("SAM SYSOP"), true},
        {"local, the day of another year", localLogonLine("SAM SYSOP", "SYSOP", "12/21/91"), false},
        {"remote, another day", logonLine("JOHN Q PUBLIC", "REGULAR", "HOME", "12/22/92"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayFixture f;
        // With this set the year counts too: the call of 12/21/88, which the ordinary listing of
        // today takes in, is left out here.
        f.day.wholeDay = true;  // --day 12/21/92
        f.writeCallerLine(c.logon, carrierSignOff, SignOffKind::CarrierDrop);
        EXPECT_EQ(f.lines.size(), c.listed ? 1u : 0u);
        EXPECT_EQ(f.counters[Counter::callCount], c.listed ? 1 : 0);
    }
}

// Every "@" of a field cut from the log is written as "?"; the line's own codes stay, and the
// line is the one a log with "?" in those places gives.
TEST(CallerLine, AtSignsFromTheLogAreWrittenAsQuestionMarks) {
    // Each row puts "@" into one field. Some of the texts have the very shape of codes, such as
    // "@4F@" in the place, which the line also uses for its own colours.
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
        {"date of a local logon", localLogonLine("SAM SYSOP", "SYSOP", "12/21@92"),
         std::string(normalSignOff)},
        {"logoff time", logonLine("JOHN Q PUBLIC"), "1@:@5 Signed off NORMALLY"},
        {"minutes", logonLine("JOHN Q PUBLIC"),
         "14:35 Off by DROPPING CARRIER - Time Logged: @CLS@ with 0 left"},
    };
    // Takes its text by value, so the row keeps its "@" signs for the other fixture.
    auto defused = [](std::string text) {
        std::replace(text.begin(), text.end(), '@', '?');
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The kind is read from the sign-off line as the log has it and used for both runs, so the
        // two can differ only in their texts. The dereference needs a line that signOffKindOf
        // recognises, so a new row must keep the sign-off wording intact.
        const SignOffKind kind = *signOffKindOf(c.signOff);
        DisplayFixture f, reference;
        f.writeCallerLine(c.logon, c.signOff, kind);
        reference.writeCallerLine(defused(c.logon), defused(c.signOff), kind);
        ASSERT_EQ(f.lines.size(), 1u);
        // Equal lines mean that each "@" became one "?" in place: no width changed, no padding
        // moved, and the line's own codes were not touched. This comparison is needed beside the
        // search below, because a "@4F@" from the log looks like a real code.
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
    // The date is kept raw, so whoever writes it into the bulletin has to replace the "@" signs
    // itself.
    EXPECT_EQ(local.callers.logonDate(), "@PAUSE@@");
}

// Every control byte (below 32, and 127) of a field cut from the log is written as "?", as an
// "@" is; bytes from 128 up are CP437 glyphs and stay.
TEST(CallerLine, ControlBytesFromTheLogAreWrittenAsQuestionMarks) {
    // Kept as a string of its own because a hex escape runs on over any hex digits after it:
    // "\x1Bc" would be read as one escape. The date row below splits its literal before the "2"
    // for the same reason.
    const std::string esc = "\x1B";
    const struct {
        const char* what;
        std::string logon, signOff;
        std::string_view shown;  // the field as the line shows it
        // The column counts from 1, as on the screen, so the check takes 1 off it for substr. The
        // NUL row passes an explicit length of 5, without which its name would end at the "A".
        std::size_t column, width;
    } cases[] = {
        {"name", logonLine("EVIL" + esc + "c"), std::string(normalSignOff), "EVIL?c", 16, 6},
        {"place", logonLine("JOHN", "REGULAR", esc + "[2J" + esc + "[5;31m\x07"),
         std::string(normalSignOff), "?[2J?[5;31m?", 36, 12},
        {"tab and DEL", logonLine("A\tB\x7F"), std::string(normalSignOff), "A?B?", 16, 4},
        {"NUL and CR", logonLine(std::string("A\0B\rC", 5)), std::string(normalSignOff), "A?B?C",
         16, 5},
        {"high bytes stay", logonLine("CAF\x82 \xB0"), std::string(normalSignOff), "CAF\x82 \xB0",
         16, 6},
        {"date",
         logonLine("JOHN", "REGULAR", "HOME",
                   "12/21/\x1B"
                   "2"),
         std::string(normalSignOff), "12/21/?2", 1, 8},
        {"logoff time", logonLine("JOHN"), "14:3\x1B Signed off NORMALLY", "14:3?", 58, 5},
        {"minutes", logonLine("JOHN"),
         "14:35 Signed off NORMALLY - Time Logged: \x1B[2J with 0 left", " ?[2J", 75, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayFixture f;
        f.writeCallerLine(c.logon, c.signOff, *signOffKindOf(c.signOff));
        ASSERT_EQ(f.lines.size(), 1u);
        const std::string text = visibleText(f.lines[0]);
        EXPECT_EQ(text.substr(c.column - 1, c.width), c.shown);
        // Looks at the whole line, codes included, and not only at the field under test. The cast
        // matters where char is signed: 0x82 would be negative there, hence below 32, and the high
        // bytes that must stay would be reported.
        EXPECT_TRUE(std::none_of(f.lines[0].begin(), f.lines[0].end(), [](char b) {
            return static_cast<unsigned char>(b) < 32 || b == 127;
        })) << f.lines[0];
    }
}

// A local call shows its N, C and X like a remote one, but new users, drops and exceeded times are
// counted for remote calls only. Comparing all the counters with a set in which just the call
// count is 2 proves that nothing else moved.
TEST(CallerLine, LocalLinesAddOnlyToTheCallCount) {
    DisplayFixture f;
    f.writeCallerLine(localLogonLine("SAM SYSOP", "NEWUSER"), carrierSignOff,
                      SignOffKind::CarrierDrop);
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

// A remote call at 38400 bps is counted and coloured as any remote call, in each kind.
TEST(CallerLine, ARemoteCallAt38400IsARemoteCall) {
    const struct {
        SignOffKind kind;
        std::string_view marker;
        // The start of the line is enough to tell the forms apart: a regular normal call changes
        // colour right after the date, while in the other rows the time follows the date with no
        // code between.
        std::string lead;
        DailyCounters counts;
    } cases[] = {
        {SignOffKind::Normal, "REGULAR", "@0E@12/21/92 @0A@", {}},
        {SignOffKind::Normal, "NEWUSER", "@1E@12/21/92 14:02", {}},
        {SignOffKind::CarrierDrop, "NEWUSER", "@4F@12/21/92 14:02", {}},
        {SignOffKind::ExceededTime, "REGULAR", "@0C@12/21/92 14:02", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + " " + c.lead);
        DisplayFixture f;
        // With locals switched off, a call taken for local because of its speed would vanish, and
        // the size check below would fail.
        f.settings.showLocals = "N";
        f.writeCallerLine(
            logonLine("JOHN Q PUBLIC", c.marker, "SPRINGFIELD, IL", "12/21/92", "38400"),
            signOffFor(c.kind), c.kind);
        ASSERT_EQ(f.lines.size(), 1u);
        EXPECT_TRUE(f.lines[0].starts_with(c.lead)) << f.lines[0];
        EXPECT_EQ(callerColumns(f.lines[0]).speed, "38400 ");
        EXPECT_EQ(f.counters[Counter::callCount], 1);
        EXPECT_EQ(f.counters[Counter::newUsers], c.marker == "NEWUSER" ? 1 : 0);
        // The comparison on the right is a bool and converts to 1 or 0, the count expected of a
        // single call.
        EXPECT_EQ(f.counters[Counter::droppedCarriers], c.kind == SignOffKind::CarrierDrop);
        EXPECT_EQ(f.counters[Counter::timeExceeded], c.kind == SignOffKind::ExceededTime);
    }
}

// However long the minutes text, the line holds it whole.
TEST(CallerLine, MinutesOfAnyLength) {
    // The minutes field is neither cut nor limited, so the visible line grows past its usual 77
    // columns: 75 up to and including the blank before the digits, then the digits, which makes
    // 76, 225 and 475 here.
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
    // One blank stands before the minutes field and one is the field itself: with nothing logged
    // it shrinks to a single blank and is not padded to three.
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
        // A good pair goes first, so that the line, the counters and the logon date hold something
        // that the malformed pair could spoil.
        f.writeCallerLine(workedLogon, normalSignOff, SignOffKind::Normal);
        const std::string before = f.callers.logonDate();
        const DailyCounters counted = f.counters;
        f.writeCallerLine(c.logon, c.signOff, SignOffKind::Normal);
        EXPECT_EQ(f.lines.size(), 1u);
        EXPECT_EQ(f.counters, counted);
        EXPECT_EQ(f.callers.logonDate(), before);
        // One to start with and one for each of the two pairs: the skipped pair still moves the
        // progress on.
        EXPECT_EQ(f.progress.count(), 3);
    }
}

TEST(CallerLine, PlaceWithoutStartOrEndIsADistantPlanet) {
    // The first line has no "]", so its place has no start; the second has no "at", so its place
    // has no end. Both are still well-formed enough to be listed.
    const std::string lines[] = {
        "14:02 JOHN Q PUBLIC [REGULAR - SPRINGFIELD, IL at 2400 bps 12/12/92",
        "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL 2400 bps 12/12/92",
    };
    for (const auto& logon : lines) {
        SCOPED_TRACE(logon);
        DisplayFixture f;
        // Moves today to the date of the two lines above. The worked call of 12/21 is then not
        // listed, which is why one line is expected after two calls, and a place left over from
        // that call would show up as "SPRINGFIELD, IL".
        f.day.today = "12-12-1992";
        f.writeCallerLine(workedLogon, normalSignOff, SignOffKind::Normal);
        f.writeCallerLine(logon, normalSignOff, SignOffKind::Normal);
        ASSERT_EQ(f.lines.size(), 1u);
        EXPECT_EQ(callerColumns(f.lines[0]).place, "<A Distant Planet>   ");
    }
}

// The logon date is taken from a call even when its date keeps it off the list, as 12/20 does
// here. A pair that cannot be cut leaves the last date standing.
TEST(CallerLine, LogonDateFollowsEveryWellFormedCall) {
    DisplayFixture f;
    f.writeCallerLine(logonLine("JOHN Q PUBLIC", "REGULAR", "SPRINGFIELD, IL", "12/20/92"),
                      normalSignOff, SignOffKind::Normal);
    EXPECT_TRUE(f.lines.empty());
    EXPECT_EQ(f.callers.logonDate(), "12/20/92");
    f.writeCallerLine("", normalSignOff, SignOffKind::Normal);
    EXPECT_EQ(f.callers.logonDate(), "12/20/92");
}

// A listed call, a local one that is left out and an empty logon line each move the progress by
// one, so it goes from 1 to 4 while only one line is written.
TEST(CallerLine, ProgressAdvancesOnRowTwoForEverySignOff) {
    DisplayFixture f;
    f.settings.showLocals = "N";
    f.writeCallerLine(workedLogon, normalSignOff, SignOffKind::Normal);
    f.writeCallerLine(localLogonLine("SAM SYSOP"), normalSignOff, SignOffKind::Normal);
    f.writeCallerLine("", normalSignOff, SignOffKind::Normal);
    EXPECT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.progress.count(), 4);
    EXPECT_EQ(f.progress.spinnerPhase(), 4);
    // Offset 39 is column 40. The number on the screen is one behind the count, 3 against 4, and
    // it counts the sign-offs handled, not the lines written.
    EXPECT_EQ(f.console.screen.rowBytes(2).substr(39, 15), "Writing Line: 3");
}

}  // namespace
}  // namespace daytally
