// Runs on the logs and configuration files a board really has: a log kept for years, callers'
// real names and hostile ones, a locked port speed, names written by Linux editors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

using Lines = std::vector<std::string>;

std::string logon(const std::string& name, const std::string& place, const std::string& date,
                  const std::string& speed = "2400", const std::string& time = "10:00") {
    return time + " " + name + " [REGULAR] - " + place + " at " + speed + " bps " + date;
}

const std::string signOff = "10:20 Signed off NORMALLY - Time Logged: 20 with 40 left";

using Board = BulletinRun;

Board runBoard(const Lines& log, const std::string& showLocals = "Y",
               const std::string& bbsName = "The Test Board",
               const std::string& sysop = "Sam SysOp") {
    return runOneNode(log, bbsName, sysop, showLocals);
}

// The value of "Number of Calls".
std::string numberOfCalls(const Board& board) {
    return board.statistics.empty() ? "" : board.statistics[0].substr(25, 3);
}

std::string nameColumns(const std::string& callerLine) {
    return visibleText(callerLine).substr(15, 19);
}

// A log never rotated: last year's day of today, a day two days later, then today's part.
TEST(SecondYear, ALogKeptForYearsListsOnlyThisYearsDay) {
    const std::string today = todayLogDate();
    const Lines log = {
        "---------- " + logDate({.yearsBack = 1}),
        logon("OLD CALLER", "HOME", logDate({.yearsBack = 1}), "9600"),
        "   Bulletin #1 read",
        signOff,
        logon("NEXT DAY", "HOME", logDate({.yearsBack = 1, .daysOn = 1}), "9600"),
        signOff,
        logon("LATER CALLER", "HOME", logDate({.yearsBack = 1, .daysOn = 2}), "9600"),
        "   Bulletin #2 read",
        signOff,
        "---------- " + today,
        logon("TODAYS CALLER", "HOME", today),
        signOff,
    };
    const Board board = runBoard(log);
    EXPECT_EQ(board.result.status, 0) << board.result.err;
    ASSERT_EQ(board.callers.size(), 1u);
    EXPECT_EQ(nameColumns(board.callers[0]), "TODAYS CALLER      ");
    EXPECT_EQ(numberOfCalls(board), " 1 ");
    const std::string all = [&] {
        std::string text;
        for (const auto& line : board.lines)
            text += line + "\n";
        return text;
    }();
    EXPECT_NE(all.find("Bulletins Read..:@0E@ 0 "), std::string::npos);
    EXPECT_NE(all.find(" 9600 Baud Calls.......:@0A@ 0 "), std::string::npos);
    // Lines read, and one more for each start line written.
    EXPECT_NE(board.result.out.find("Reading Line: " + std::to_string(log.size() + 2)),
              std::string::npos);

    // Last year's day and nothing of today: no start line, an empty scan file.
    TempDir dir;
    dir.write("NODE1.LOG", crlf(Lines(log.begin(), log.begin() + 9)));
    dir.write("NODE1.CFG", crlf({"NODE1.LOG", "B", "S", "TODAY.BBS", "Y"}));
    EXPECT_EQ(runProgram(dir, {"NODE1.CFG"}).status, 62);
    EXPECT_EQ(dir.read("ACTSCAN.DAT"), "");
    EXPECT_FALSE(dir.exists("TODAY.BBS"));
}

// Callers whose names hold "at", places that do, a locked port speed and a long name.
TEST(SecondYear, RealNamesPlacesAndSpeeds) {
    const std::string today = todayLogDate();
    const Board board = runBoard(
        {
            "---------- " + today,
            logon("Natalie Batista", "Seattle, WA", today),
            signOff,
            logon("Nathan Pratt", "Saratoga, CA", today, "38400"),
            signOff,
            logon("Beatrice Oates", "Boston, MA", today, "14400"),
            signOff,
            logon("BARTHOLOMEW FITZWILLIAM-SMYTHE", "SPRINGFIELD, IL", today),
            signOff,
        },
        "N");
    EXPECT_EQ(board.result.status, 0) << board.result.err;
    ASSERT_EQ(board.callers.size(), 4u);
    const Lines shown = {
        "Natalie Batista     Seattle, WA          ",
        "Nathan Pratt        Saratoga, CA         ",
        "Beatrice Oates      Boston, MA           ",
        "BARTHOLOMEW FITZWILLIAM- SPRINGFIELD, IL ",
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string text = visibleText(board.callers[i]);
        EXPECT_EQ(text.substr(15, 41), shown[i]);
        EXPECT_EQ(text.size(), 77u) << text;  // within 80 columns
        EXPECT_TRUE(board.callers[i].starts_with("@0E@")) << board.callers[i];
    }
    EXPECT_EQ(visibleText(board.callers[1]).substr(63, 6), "38400 ");
    EXPECT_EQ(numberOfCalls(board), " 4 ");
}

// A hostile caller's ESC, BEL and "ESC c" reach no reader's terminal; the scan file keeps them.
TEST(SecondYear, NoControlByteReachesTheBulletin) {
    const std::string today = todayLogDate();
    const Lines log = {
        "---------- " + today,
        logon("EVIL\x1B"
              "c",
              "\x1B[2J\x1B[5;31m\x07", today),
        "10:20 Signed off NORMALLY - Time Logged: \x7F with 40 left",
    };
    const std::string bbsName = "The \x1B[1mBold\x1B[0m Board";  // the SysOp's own bytes stay
    const Board board = runBoard(log, "Y", bbsName);
    EXPECT_EQ(board.result.status, 0) << board.result.err;
    ASSERT_EQ(board.callers.size(), 1u);
    EXPECT_EQ(visibleText(board.callers[0]).substr(15, 41),
              "EVIL?c              ?[2J?[5;31m?         ");
    EXPECT_EQ(visibleText(board.callers[0]).substr(74), " ?");
    for (std::size_t i = 0; i < board.lines.size(); ++i) {
        if (i == 1) continue;  // the title line, with the BBS name as configured
        EXPECT_FALSE(holdsControlByte(board.lines[i])) << board.lines[i];
    }
    EXPECT_NE(board.lines[1].find(bbsName), std::string::npos);

    TempDir dir;
    dir.write("NODE1.LOG", crlf(log));
    dir.write("NODE1.CFG", crlf({"NODE1.LOG", "B", "S", "NOWHERE\\TODAY.BBS", "Y"}));
    EXPECT_EQ(runProgram(dir, {"NODE1.CFG"}).status, 76);
    EXPECT_EQ(dir.read("ACTSCAN.DAT"), crlf(log));
}

// Colour codes in the names take no column: the frame keeps its right edge and its colours.
TEST(SecondYear, ColouredNamesKeepTheFrame) {
    const std::string today = todayLogDate();
    const std::string name = "@0E@The Lighthouse BBS @0B@- Node 2";
    const Board board = runBoard({"---------- " + today}, "Y", name, "@0B@Sam SysOp");
    EXPECT_EQ(board.result.status, 0) << board.result.err;
    ASSERT_GE(board.lines.size(), 4u);
    const std::string shade(15, '\xB0');
    EXPECT_EQ(board.lines[1], "\xB3" + shade + std::string(10, ' ') + name + std::string(9, ' ') +
                                  "@1F@ " + shade + "\xB3");
    EXPECT_EQ(visibleText(board.lines[1]).size(), 79u);
    EXPECT_EQ(visibleText(board.lines[3]).size(), 79u);
    EXPECT_EQ(board.lines[3],
              "@0F@" + std::string(29, ' ') + "Your SysOp: @0B@Sam SysOp" + std::string(29, ' '));
}

// A configuration file from a Linux editor: a byte order mark, names in UTF-8.
TEST(SecondYear, AConfigurationFileFromALinuxEditor) {
    const std::string today = todayLogDate();
    TempDir dir;
    dir.write("NODE1.LOG", crlf({"---------- " + today}));
    dir.write("NODE1.CFG", "\xEF\xBB\xBF" + crlf({"NODE1.LOG", "Caf\xC3\xA9 BBS \xE2\x95\x90",
                                                  "Jos\xC3\xA9", "TODAY.BBS", "Y"}));
    const RunResult result = runProgram(dir, {"NODE1.CFG"});
    EXPECT_EQ(result.status, 0) << result.err << result.detail;
    const Lines bulletin = crlfLines(dir.read("TODAY.BBS"));
    ASSERT_GE(bulletin.size(), 4u);
    EXPECT_NE(bulletin[1].find(std::string(18, ' ') + "Caf\x82 BBS \xCD" + std::string(17, ' ')),
              std::string::npos);
    EXPECT_NE(bulletin[3].find("Your SysOp: Jos\x82 "), std::string::npos);
}

// A day with no call yet is headed by the start line's date.
TEST(SecondYear, ADayWithNoCallShowsItsDate) {
    const std::string today = todayLogDate();
    const Board board = runBoard({"---------- " + today, "10:00 READY for callers"});
    EXPECT_EQ(board.result.status, 0) << board.result.err;
    EXPECT_TRUE(board.callers.empty());
    EXPECT_EQ(board.heading, "@0C@" + std::string(20, ' ') + "\x11" + std::string(6, '\xCD') +
                                 " Statistics For " + today + " " + std::string(6, '\xCD') +
                                 "\x10" + std::string(20, ' '));
}

}  // namespace
}  // namespace daytally::testing
