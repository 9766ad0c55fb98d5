// The real program with no terminal on the kind of log a SysOp has: one not rotated every
// month, a busy day, old and new modem speeds, callers who type display codes.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

using Lines = std::vector<std::string>;

std::size_t count(const std::string& text, const std::string& phrase) {
    std::size_t n = 0;
    for (auto at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + 1))
        ++n;
    return n;
}

using Bulletin = BulletinRun;

// Runs build/daytally on `log` in a fresh directory with the given configuration lines 2 to 5.
Bulletin runOn(const Lines& log, const std::string& bbsName = "The Test Board",
               const std::string& sysop = "Sam SysOp", const std::string& showLocals = "Y") {
    const Bulletin bulletin = runOneNode(log, bbsName, sysop, showLocals);
    EXPECT_EQ(bulletin.result.status, 0) << bulletin.result.err;
    if (bulletin.lines.size() < 8 + 14) ADD_FAILURE() << "no whole bulletin";
    return bulletin;
}

// The names of the listed callers, from columns 16 to 34.
Lines namesOf(const Bulletin& bulletin) {
    Lines names;
    for (const auto& line : bulletin.callers) {
        std::string name = visibleText(line).substr(15, 19);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

std::string logon(const std::string& time, const std::string& name, const std::string& date,
                  const std::string& speed = "2400") {
    return time + " " + name + " [REGULAR] - SPRINGFIELD, IL at " + speed + " bps " + date;
}

const std::string signOff = "Signed off NORMALLY - Time Logged: 20 with 40 left";

// The day is today's month and day: a log kept for months does not start at last month's day
// of the same number, and a clock set back whole years still finds today.
TEST(SysopDay, TodayIsTheMonthAndTheDay) {
    const std::string today = todayLogDate();
    const struct {
        const char* what;
        std::string earlier;  // the date of the day before today's in the log
        std::string day;      // today's date as the BBS writes it
    } cases[] = {
        {"last month", logDate({.monthsBack = 1}), today},
        {"eleven months ago", logDate({.monthsBack = 11}), today},
        {"a clock set back 28 years", logDate({.yearsBack = 28, .monthsBack = 1}),
         logDate({.yearsBack = 28})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bulletin bulletin = runOn({
            "---------- " + c.earlier,
            logon("10:00", "OLD CALLER", c.earlier),
            "      Bulletin #1 read",
            "10:30 " + signOff,
            "---------- " + c.day,
            logon("11:00", "JOHN Q PUBLIC", c.day),
            "11:20 " + signOff,
        });
        EXPECT_EQ(namesOf(bulletin), Lines{"JOHN Q PUBLIC"});
        EXPECT_NE(bulletin.heading.find(" Statistics For " + c.day + " "), std::string::npos);
        ASSERT_EQ(bulletin.statistics.size(), 8u);
        EXPECT_EQ(bulletin.statistics[0].substr(0, 28), "@0F@Number of Calls.:@0B@ 1 ");
        EXPECT_EQ(bulletin.statistics[3].substr(0, 60),
                  "@0D@Newsletter Read.:@0E@ 0     @0D@Bulletins Read..:@0E@ 0 ");
    }
}

// A call whose logon date is today's day in another month is not today's call.
TEST(SysopDay, ARemoteCallOfLastMonthIsNotListed) {
    const std::string today = todayLogDate();
    const Bulletin bulletin = runOn({
        "---------- " + today,
        logon("09:00", "TODAYS CALLER", today),
        "09:10 " + signOff,
        logon("09:20", "LAST MONTH", logDate({.monthsBack = 1})),
        "09:30 " + signOff,
        logon("09:40", "AN OLD YEAR", logDate({.yearsBack = 3})),
        "09:50 " + signOff,
    });
    EXPECT_EQ(namesOf(bulletin), (Lines{"TODAYS CALLER", "AN OLD YEAR"}));
}

// A day of 100 calls or more shows its counts whole, and the columns stay where they are.
TEST(SysopDay, BusyDaysShowTheirCountsWhole) {
    const std::string today = todayLogDate();
    const struct {
        int calls;
        std::string callsColumn;  // Number of Calls and the blanks before the next label
    } cases[] = {{99, " 99    "}, {100, " 100   "}, {120, " 120   "}, {1005, " 1005  "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls);
        Lines log = {"---------- " + today};
        for (int i = 0; i < c.calls; ++i) {
            log.push_back(logon("10:00", "CALLER " + std::to_string(i), today));
            log.push_back("      Bulletin #2 read");
            log.push_back("10:30 Off by DROPPING CARRIER - Time Logged: 30 with 30 left");
        }
        const Bulletin bulletin = runOn(log);
        EXPECT_EQ(bulletin.callers.size(), static_cast<std::size_t>(c.calls));
        ASSERT_EQ(bulletin.statistics.size(), 8u);
        const std::string n = std::to_string(c.calls);
        EXPECT_EQ(bulletin.statistics[0], "@0F@Number of Calls.:@0B@" + c.callsColumn +
                                              "@0F@Dropped Carriers:@0B@" + c.callsColumn +
                                              "@0F@Time Exceeded..........:@0B@ 0 ");
        EXPECT_EQ(bulletin.statistics[3],
                  "@0D@Newsletter Read.:@0E@ 0     @0D@Bulletins Read..:@0E@" + c.callsColumn +
                      "@0D@Statistics Viewed......:@0D@ 0 ");
        EXPECT_EQ(bulletin.statistics[6],
                  "@0E@ 1200 Baud Calls:@0A@ 0     @0E@ 2400 Baud Calls:@0A@" + c.callsColumn +
                      "@0E@ 9600 Baud Calls.......:@0A@ 0 ");
        for (const auto& line : bulletin.statistics) {
            EXPECT_EQ(visibleText(line).size(), 75u) << line;
        }
    }
}

// The speed column of every call: old and new modems are shown whole, and a remote call at
// 38400 bps is listed as any remote call, with locals not shown.
TEST(SysopDay, SpeedsAreTakenWhole) {
    const std::string today = todayLogDate();
    const struct {
        std::string speed;
        std::string shown;
    } cases[] = {
        {"300", "  300 "},    {"1200", " 1200 "},   {"2400", " 2400 "},  {"9600", " 9600 "},
        {"14400", "14400 "},  {"28800", "28800 "},  {"38400", "38400 "}, {"57600", "57600 "},
        {"115200", "115200"}, {"230400", "230400"},
    };
    Lines log = {"---------- " + today};
    Lines shown;
    for (const auto& c : cases) {
        log.push_back(logon("12:00", "AT " + c.speed, today, c.speed));
        log.push_back("12:30 " + signOff);
        if (!c.shown.empty()) shown.push_back(c.shown);
    }
    const Bulletin bulletin = runOn(log, "The Test Board", "Sam SysOp", "N");
    Lines speeds;
    for (const auto& line : bulletin.callers) {
        speeds.push_back(visibleText(line).substr(63, 6));
    }
    EXPECT_EQ(speeds, shown);
    ASSERT_EQ(bulletin.statistics.size(), 8u);
    EXPECT_EQ(bulletin.statistics[0].substr(0, 29), "@0F@Number of Calls.:@0B@ 10 ");
}

// A caller cannot inject display codes: every "@" that comes from the log is written as "?",
// the SysOp's own codes in the BBS name and the SysOp's name stay, and the scan file keeps the
// log's lines exactly.
TEST(SysopDay, CallersCannotInjectDisplayCodes) {
    const std::string today = todayLogDate();
    const Lines log = {
        "---------- " + today,
        "13:00 @CLS@@PAUSE@ [REGULAR] - @4F@HELL, MI at 2400 bps " + today,
        "13:40 Signed off NORMALLY - Time Logged: @PAUSE@ with 10 left",
        "14:00 @0E@@@ [NEWUSER] - NOWHERE at @@@@ bps " + today,
        "14:10 Off by DROPPING CARRIER",
        // Today's month and day, so listed, with an "@" between them and the year.
        "15:00 PRANKSTER [REGULAR] - HOME on locally " + today.substr(0, 5) + "@" + today.substr(6),
        "15:05 Signed off NORMALLY",
    };
    const std::string bbsName = "@0C@The @0E@Colour BBS";
    const Bulletin bulletin = runOn(log, bbsName, "@0B@Sam SysOp");
    ASSERT_EQ(bulletin.callers.size(), 3u);
    EXPECT_EQ(bulletin.callers[0], "@0E@" + today +
                                       " @0A@13:00 @0B@?CLS??PAUSE?        ?4F?HELL, MI          "
                                       "@0D@13:40@0F@  2400 @0E@   @0C@ @0E@  ?PAUSE?@00@");
    EXPECT_EQ(visibleText(bulletin.callers[1]).substr(15, 19), "?0E???" + std::string(13, ' '));
    EXPECT_EQ(visibleText(bulletin.callers[1]).substr(63, 6), " ???? ");
    const std::string defusedDate = today.substr(0, 5) + "?" + today.substr(6);
    EXPECT_EQ(visibleText(bulletin.callers[2]).substr(0, 8), defusedDate);
    EXPECT_NE(bulletin.heading.find(" Statistics For " + defusedDate + " "), std::string::npos);
    for (const auto& line : bulletin.callers) {
        EXPECT_EQ(visibleText(line).find('@'), std::string::npos) << line;
    }
    std::string all;
    for (const auto& line : bulletin.lines)
        all += line + "\n";
    EXPECT_EQ(count(all, "@CLS@"), 1u);
    EXPECT_EQ(count(all, "@PAUSE@"), 1u);
    EXPECT_TRUE(bulletin.lines.front().starts_with("@CLS@"));
    EXPECT_EQ(bulletin.lines.back(), "@PAUSE@");
    // The configuration's names keep their codes: the SysOp coloured them on purpose.
    EXPECT_NE(bulletin.lines[1].find(bbsName), std::string::npos);
    EXPECT_NE(bulletin.lines[3].find("Your SysOp: @0B@Sam SysOp"), std::string::npos);

    // A run that fails after the scan leaves the scan file: the log's lines as they stand.
    TempDir dir;
    dir.write("NODE1.LOG", crlf(log));
    dir.write("NODE1.CFG", crlf({"NODE1.LOG", bbsName, "Sam", "NOWHERE\\TODAY.BBS", "Y"}));
    EXPECT_EQ(runProgram(dir, {"NODE1.CFG"}).status, 76);
    EXPECT_EQ(dir.read("ACTSCAN.DAT"), crlf(log));
}

// A stray call of an earlier date after today's calls is left out of the list, and does not
// head today's statistics either: the last caller line written does.
TEST(SysopDay, AStrayCallAfterTodaysCallsDoesNotHeadTheStatistics) {
    const std::string today = todayLogDate();
    const std::string stray = logDate({.monthsBack = 1});
    const Bulletin bulletin =
        runOn({"---------- " + today, logon("09:00", "JOHN Q PUBLIC", today), "09:30 " + signOff,
               logon("10:00", "STRAY CALLER", stray), "10:20 " + signOff});
    EXPECT_EQ(namesOf(bulletin), Lines{"JOHN Q PUBLIC"});
    EXPECT_NE(visibleText(bulletin.heading).find("Statistics For " + today + " "),
              std::string::npos)
        << bulletin.heading;
}

}  // namespace
}  // namespace daytally::testing
