// The real program asked for a day of its own (--day) and a bulletin path of its own
// (--bulletin), on logs kept for years and on what the log and the configuration file may hold;
// each bulletin byte for byte, and the check ending as the run does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string fixtures = std::string(DAYTALLY_SOURCE_DIR) + "/tests/e2e/fixtures/";

const std::string yesterday = logDate({.daysOn = -1});
const std::string lastYear = logDate({.yearsBack = 1});

// A fixture with its dates stamped in.
std::string stamped(const std::string& name) {
    const std::pair<const char*, std::string> dates[] = {
        {"@@TODAY@@", todayLogDate()},
        {"@@DATE@@", todayLogDate()},
        {"@@YESTERDAY@@", yesterday},
        {"@@OTHERDATE@@", yesterday},
        {"@@LASTYEARNEXT@@", logDate({.yearsBack = 1, .daysOn = 1})},
        {"@@LASTYEAR@@", lastYear},
        {"@@WEEKON@@", logDate({.daysOn = 7})},
    };
    std::string text = slurp(fixtures + name);
    for (const auto& [mark, date] : dates)
        text = replaceAll(text, mark, date);
    return text;
}

// A node of the fixtures: its log as NODE1.LOG, the bulletin on line 4 TODAY.BBS, which holds
// an old bulletin.
void stageNode(const TempDir& dir, const std::string& log) {
    dir.write("NODE1.LOG", log);
    dir.write("NODE1.CFG", slurp(fixtures + "anyday/node1.cfg"));
    dir.write("TODAY.BBS", "the old bulletin\r\n");
}

// The number of caller lines of a bulletin: those between its 8 head and 14 tail lines.
long long callerCount(const std::string& bulletin) {
    const auto lines = crlfLines(bulletin);
    return lines.size() >= 22 ? static_cast<long long>(lines.size()) - 22 : -1;
}

bool reports(const RunResult& check, const std::string& line) {
    const auto lines = textLines(check.out);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The check with `args` (which writes nothing), then the run with them: the check must end as
// the run does, and, where the run wrote `bulletin`, count the calls it lists.
RunResult checkThenRun(const TempDir& dir, const Lines& args, const std::string& bulletin = {}) {
    Lines checkArgs = {"--check"};
    checkArgs.insert(checkArgs.end(), args.begin(), args.end());
    const RunResult check = runProgram(dir, checkArgs);
    const RunResult run = runProgram(dir, args);
    EXPECT_EQ(check.status, run.status) << check.out << run.detail;
    if (run.status == 0 && !bulletin.empty()) {
        const std::string calls = std::to_string(callerCount(dir.read(bulletin)));
        const auto lines = textLines(check.out);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with("start line of ") &&
                   (line.ends_with("; " + calls + " calls of the day to list") ||
                    line.ends_with("; " + calls + " calls of today to list"));
        })) << check.out;
    }
    return run;
}

// Yesterday's whole list from a log that runs on into today: the call that signs off after
// midnight is listed with its minutes, and today's calls and events are not in it. The scan stops
// at that sign-off.
TEST(AnyDay, YesterdayFromALogThatRunsOnIntoToday) {
    TempDir dir;
    dir.write("ACTIVITY.LOG", stamped("display/activity.log"));
    dir.write("NODE1.CFG", slurp(fixtures + "display/node1.cfg"));
    dir.write("BULLETIN.ANS", "the old bulletin\r\n");
    const Lines args = {"--day", "yesterday", "--bulletin", "YESTERDAY.BBS", "NODE1.CFG"};
    const RunResult check = runProgram(
        dir, {"--check", "--day", "yesterday", "--bulletin", "YESTERDAY.BBS", "NODE1.CFG"});
    EXPECT_TRUE(reports(check, "day (--day yesterday): " + yesterday +
                                   ", the whole day, up to the first line of a later day"))
        << check.out;
    EXPECT_TRUE(reports(
        check, "start line of " + yesterday + ": line 1 of the log; 1 calls of the day to list"))
        << check.out;
    EXPECT_TRUE(reports(check,
                        "display file directory . (--bulletin): present and writable; "
                        "YESTERDAY.BBS would be created"))
        << check.out;
    const RunResult run = checkThenRun(dir, args, "YESTERDAY.BBS");
    EXPECT_EQ(run.status, 0) << run.detail;
    EXPECT_EQ(dir.read("YESTERDAY.BBS"), stamped("anyday/yesterday.ans"));
    EXPECT_EQ(dir.read("BULLETIN.ANS"), "the old bulletin\r\n");
    // Three lines of yesterday, today's heading, the BBS's line and the sign-off; and the start
    // line's step.
    EXPECT_EQ(run.out, completedScreen(7, 1));
    // The same day by its date, in both forms (YY of 00-79 stands for 20YY, as the log reads it).
    const std::string year = "20" + yesterday.substr(6, 2);
    for (const std::string& day :
         {yesterday, year + "-" + yesterday.substr(0, 2) + "-" + yesterday.substr(3, 2)}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(checkThenRun(dir, {"--day=" + day, "--bulletin=DAY.BBS", "NODE1.CFG"}).status, 0);
        EXPECT_EQ(dir.read("DAY.BBS"), stamped("anyday/yesterday.ans"));
    }
}

// Last year's day of a log kept for years: its calls only, up to the next day's heading.
TEST(AnyDay, ADayOfALogKeptForYears) {
    TempDir dir;
    stageNode(dir, stamped("anyday/years.log"));
    const RunResult run = checkThenRun(dir, {"--day", lastYear, "NODE1.CFG"}, "TODAY.BBS");
    EXPECT_EQ(run.status, 0) << run.detail;
    EXPECT_EQ(dir.read("TODAY.BBS"), stamped("anyday/years.ans"));
    EXPECT_EQ(run.out, completedScreen(12, 2));
}

// A day the log does not hold: 62, and the old bulletin stays.
TEST(AnyDay, ADayNotInTheLogEndsWith62) {
    TempDir dir;
    stageNode(dir, stamped("anyday/years.log"));
    const std::string absent = logDate({.yearsBack = 1, .daysOn = 2});
    const Lines args = {"--day", absent, "NODE1.CFG"};
    const RunResult check = runProgram(dir, {"--check", "--day", absent, "NODE1.CFG"});
    EXPECT_TRUE(reports(check, "start line of " + absent + ": none in the log (error 62)"))
        << check.out;
    const RunResult run = checkThenRun(dir, args);
    EXPECT_EQ(run.status, 62);
    EXPECT_EQ(run.detail,
              "daytally: activity log NODE1.LOG (line 1 of NODE1.CFG): holds no line of " + absent);
    EXPECT_EQ(dir.read("TODAY.BBS"), "the old bulletin\r\n");
}

// A day that is none of the forms: 64 with the forms named, before any file is touched.
TEST(AnyDay, ABadDayEndsWith64NamingTheForms) {
    const struct {
        Lines args;
        std::string words;
    } cases[] = {
        {{"--day", "tomorrow", "NODE1.CFG"}, "--day \"tomorrow\""},
        {{"--day=02/30/27", "NODE1.CFG"}, "--day \"02/30/27\""},
        {{"--day", "2027-13-01", "NODE1.CFG"}, "--day \"2027-13-01\""},
        {{"--day", "1/3/27", "NODE1.CFG"}, "--day \"1/3/27\""},
        {{"--day=", "NODE1.CFG"}, "--day \"\""},
        {{"--day", "NODE1.CFG"}, "--day \"NODE1.CFG\""},
        {{"NODE1.CFG", "--day"}, ""},  // after the names it is a name: the file "NODE1.CFG --day"
        {{"--day"}, "--day without a day"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        TempDir dir;
        stageNode(dir, stamped("anyday/years.log"));
        const RunResult run = checkThenRun(dir, c.args);
        if (c.words.empty()) {
            EXPECT_EQ(run.status, 53);
            continue;
        }
        EXPECT_EQ(run.status, 64);
        EXPECT_EQ(run.detail, "daytally: " + c.words +
                                  ": the day is written yesterday, today, MM/DD/YY or YYYY-MM-DD");
        EXPECT_EQ(dir.names(), (Lines{"NODE1.CFG", "NODE1.LOG", "TODAY.BBS"}));
        EXPECT_EQ(dir.read("TODAY.BBS"), "the old bulletin\r\n");
    }
}

// A single run's bulletin at a path of its own is the one line 4 would get; line 4's stays.
TEST(AnyDay, ABulletinPathForOneNode) {
    TempDir dir;
    dir.write("ACTIVITY.LOG", stamped("display/activity.log"));
    dir.write("NODE1.CFG", slurp(fixtures + "display/node1.cfg"));
    dir.write("BULLETIN.ANS", "the old bulletin\r\n");
    const RunResult run =
        checkThenRun(dir, {"--bulletin", "ELSEWHERE.BBS", "NODE1.CFG"}, "ELSEWHERE.BBS");
    EXPECT_EQ(run.status, 0) << run.detail;
    EXPECT_EQ(dir.read("ELSEWHERE.BBS"), stamped("display/expected.ans"));
    EXPECT_EQ(dir.read("BULLETIN.ANS"), "the old bulletin\r\n");
}

// A board's bulletin at a path of its own is the one a copy of node 1's configuration file with
// that path on line 4 gives; node 1's own bulletin stays.
TEST(AnyDay, ABulletinPathForABoard) {
    const std::string node2Log = crlf({
        "---------- " + todayLogDate(),
        "09:10 NODE TWO CALLER [REGULAR] - HAMPTON, VA at 9600 bps " + todayLogDate(),
        "       Bulletin #1 read",
        "09:40 Signed off NORMALLY - Time Logged: 30 with 30 left",
    });
    const auto stage = [&](const TempDir& dir, const std::string& node1Bulletin) {
        dir.write("ACTIVITY.LOG", stamped("display/activity.log"));
        dir.write("NODE1.CFG",
                  replaceAll(slurp(fixtures + "display/node1.cfg"), "BULLETIN.ANS", node1Bulletin));
        dir.write("NODE2.LOG", node2Log);
        dir.write("NODE2.CFG", crlf({"NODE2.LOG", "Node 2", "Sam Sysop", "NODE2.BBS", "Y"}));
        dir.write("BULLETIN.ANS", "the old bulletin\r\n");
    };
    TempDir copied;
    stage(copied, "BOARD.BBS");
    ASSERT_EQ(runProgram(copied, {"NODE1.CFG", "NODE2.CFG"}).status, 0);
    const std::string board = copied.read("BOARD.BBS");
    EXPECT_EQ(callerCount(board), 6);

    TempDir dir;
    stage(dir, "BULLETIN.ANS");
    const RunResult check =
        runProgram(dir, {"--check", "--bulletin", "BOARD.BBS", "NODE1.CFG", "NODE2.CFG"});
    EXPECT_TRUE(reports(check,
                        "display file directory . (--bulletin): present and writable; "
                        "BOARD.BBS would be created"))
        << check.out;
    const RunResult run = checkThenRun(dir, {"--bulletin", "BOARD.BBS", "NODE1.CFG", "NODE2.CFG"});
    EXPECT_EQ(run.status, 0) << run.detail;
    EXPECT_EQ(dir.read("BOARD.BBS"), board);
    EXPECT_EQ(dir.read("BULLETIN.ANS"), "the old bulletin\r\n");
    EXPECT_FALSE(dir.exists("NODE2.BBS"));
    // The board's bulletin of yesterday, of which node 2's log holds nothing: node 1's own.
    const RunResult day = checkThenRun(
        dir, {"--day", "yesterday", "--bulletin", "YESTERDAY.BBS", "NODE1.CFG", "NODE2.CFG"});
    EXPECT_EQ(day.status, 0) << day.detail;
    EXPECT_EQ(dir.read("YESTERDAY.BBS"), stamped("anyday/yesterday.ans"));
    EXPECT_EQ(dir.read("BULLETIN.ANS"), "the old bulletin\r\n");
}

// A bulletin path over one of the run's own files is refused, as line 4's would be.
TEST(AnyDay, ABulletinOverTheRunsOwnFilesIsRefused) {
    const struct {
        Lines args;
        std::string target;
    } cases[] = {
        {{"--bulletin", "NODE1.LOG", "NODE1.CFG"}, "NODE1.LOG"},
        {{"--bulletin", "ACTSCAN.DAT", "NODE1.CFG"}, "ACTSCAN.DAT"},
        {{"--bulletin=node1.cfg", "NODE1.CFG"}, "NODE1.CFG"},
        {{"--bulletin", "NODE2.LOG", "NODE1.CFG", "NODE2.CFG"}, "NODE2.LOG"},
        {{"--bulletin", "ACTSCAN.DAT", "NODE1.CFG", "NODE2.CFG"}, "ACTSCAN.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        TempDir dir;
        stageNode(dir, stamped("anyday/locals.log"));
        dir.write("NODE2.LOG", stamped("anyday/event.log"));
        dir.write("NODE2.CFG", crlf({"NODE2.LOG", "Node 2", "Sam Sysop", "NODE2.BBS", "Y"}));
        const std::string before = dir.exists(c.target) ? dir.read(c.target) : "";
        const RunResult run = checkThenRun(dir, c.args);
        EXPECT_EQ(run.status, 75);
        EXPECT_TRUE(run.detail.find("(--bulletin)") != std::string::npos) << run.detail;
        if (c.target != "ACTSCAN.DAT") {
            EXPECT_EQ(dir.read(c.target), before);
        }
        EXPECT_EQ(dir.read("TODAY.BBS"), "the old bulletin\r\n");
    }
}

// A BBS event that names a later date is no later day: today's part and its calls stay.
TEST(EarlierYear, AnEventNamingALaterDateKeepsTheDay) {
    TempDir dir;
    stageNode(dir, stamped("anyday/event.log"));
    const RunResult run = checkThenRun(dir, {"NODE1.CFG"}, "TODAY.BBS");
    EXPECT_EQ(run.status, 0) << run.detail;
    EXPECT_EQ(dir.read("TODAY.BBS"), stamped("anyday/event.ans"));
    EXPECT_EQ(run.out, completedScreen(11, 2));
}

// Last year's day followed straight by this year's: this year's heading, or with no heading this
// year's first call, is the start line, and today's first caller is listed.
TEST(EarlierYear, ThisYearsOwnLineIsTheNewStartLine) {
    const std::string log = stamped("anyday/restart.log");
    const std::string heading = "------ " + todayLogDate() + "\r\n";
    ASSERT_NE(log.find(heading), std::string::npos);
    const struct {
        const char* what;
        std::string log;
        int readingLine;
    } cases[] = {
        {"this year's heading", log, 12},
        {"this year's first call", replaceAll(log, heading, ""), 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        stageNode(dir, c.log);
        const RunResult run = checkThenRun(dir, {"NODE1.CFG"}, "TODAY.BBS");
        EXPECT_EQ(run.status, 0) << run.detail;
        EXPECT_EQ(dir.read("TODAY.BBS"), stamped("anyday/restart.ans"));
        EXPECT_EQ(run.out, completedScreen(c.readingLine, 2));
    }
}

// A local logon of another day is not listed; today's is.
TEST(LogAndConfiguration, ALocalLogonOfAnotherDayIsNotListed) {
    TempDir dir;
    stageNode(dir, stamped("anyday/locals.log"));
    const RunResult run = checkThenRun(dir, {"NODE1.CFG"}, "TODAY.BBS");
    EXPECT_EQ(run.status, 0) << run.detail;
    EXPECT_EQ(dir.read("TODAY.BBS"), stamped("anyday/locals.ans"));
}

// A line longer than the reader's bound is one line: its rest is never read as a line of its own,
// so the call hidden at its end is not listed and nothing of it is counted.
TEST(LogAndConfiguration, AnOverlongLineIsOneLine) {
    const std::string today = todayLogDate();
    const auto log = [&](const std::string& detail) {
        return crlf({"---------- " + today,
                     "10:00 REAL CALLER [REGULAR] - HOME, VA at 14400 bps " + today, detail,
                     "10:30 Signed off NORMALLY - Time Logged: 30 with 30 left"});
    };
    const std::string overlong = "      " + std::string(65530, 'x') +
                                 "10:05 FAKE CALLER [NEWUSER] - NOWHERE at 2400 bps " + today;
    TempDir plain;
    stageNode(plain, log("      xxxx"));
    ASSERT_EQ(runProgram(plain, {"NODE1.CFG"}).status, 0);
    TempDir dir;
    stageNode(dir, log(overlong));
    const RunResult run = checkThenRun(dir, {"NODE1.CFG"}, "TODAY.BBS");
    EXPECT_EQ(run.status, 0) << run.detail;
    EXPECT_EQ(dir.read("TODAY.BBS"), plain.read("TODAY.BBS"));
    EXPECT_EQ(callerCount(dir.read("TODAY.BBS")), 1);
    EXPECT_EQ(run.out, completedScreen(5, 1));
}

// A byte order mark at the start of line 2 (as where files were joined) is no part of the name.
TEST(LogAndConfiguration, AByteOrderMarkOnLine2IsDropped) {
    TempDir plain;
    stageNode(plain, stamped("anyday/locals.log"));
    ASSERT_EQ(runProgram(plain, {"NODE1.CFG"}).status, 0);
    TempDir dir;
    stageNode(dir, stamped("anyday/locals.log"));
    dir.write("NODE1.CFG", replaceAll(slurp(fixtures + "anyday/node1.cfg"), "The Lanterna",
                                      "\xEF\xBB\xBFThe Lanterna"));
    const RunResult run = checkThenRun(dir, {"NODE1.CFG"}, "TODAY.BBS");
    EXPECT_EQ(run.status, 0) << run.detail;
    EXPECT_EQ(dir.read("TODAY.BBS"), plain.read("TODAY.BBS"));
    const RunResult check = runProgram(dir, {"--check", "NODE1.CFG"});
    EXPECT_EQ(check.out.find("warning"), std::string::npos) << check.out;
}

}  // namespace
}  // namespace daytally::testing
