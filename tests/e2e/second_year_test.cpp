// Runs on the logs and configuration files a board really has: a log kept for years, callers'
// real names and hostile ones, a locked port speed, names written by Linux editors.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

using Lines = std::vector<std::string>;

Lines splitCrLf(const std::string& text) {
    Lines lines;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// A date MM/DD/YY as the BBS writes it: today's day `years` years ago, and `days` days after.
std::string logDate(int years, int days = 0) {
    using namespace std::chrono;
    const std::string today = todayLogDate();
    const year_month_day then{year(2000 + std::stoi(today.substr(6, 2)) - years),
                              month(static_cast<unsigned>(std::stoi(today.substr(0, 2)))),
                              day(static_cast<unsigned>(std::stoi(today.substr(3, 2))))};
    // 02/29 of a year that has none is taken as 03/01.
    const sys_days start = then.ok()
                               ? sys_days(then)
                               : sys_days(then.year() / then.month() / last) + std::chrono::days(1);
    const year_month_day shifted{start + std::chrono::days(days)};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%02d", static_cast<unsigned>(shifted.month()),
                  static_cast<unsigned>(shifted.day()), static_cast<int>(shifted.year()) % 100);
    return text;
}

std::string logon(const std::string& name, const std::string& place, const std::string& date,
                  const std::string& speed = "2400", const std::string& time = "10:00") {
    return time + " " + name + " [REGULAR] - " + place + " at " + speed + " bps " + date;
}

const std::string signOff = "10:20 Signed off NORMALLY - Time Logged: 20 with 40 left";

struct Board {
    RunResult result;
    Lines bulletin;
    Lines callers;
    std::string heading;
    std::string numberOfCalls;  // the value of "Number of Calls"
};

Board runBoard(const Lines& log, const std::string& showLocals = "Y",
               const std::string& bbsName = "The Test Board",
               const std::string& sysop = "Sam SysOp") {
    TempDir dir;
    dir.write("NODE1.LOG", crlf(log));
    dir.write("NODE1.CFG", crlf({"NODE1.LOG", bbsName, sysop, "TODAY.BBS", showLocals}));
    Board board;
    board.result = runProgram(dir, {"NODE1.CFG"});
    board.bulletin = splitCrLf(dir.read("TODAY.BBS"));
    if (board.bulletin.size() >= 22) {
        board.callers.assign(board.bulletin.begin() + 8, board.bulletin.end() - 14);
        board.heading = *(board.bulletin.end() - 13);
        board.numberOfCalls = (board.bulletin.end() - 12)->substr(25, 3);
    }
    return board;
}

std::string nameColumns(const std::string& callerLine) {
    return visibleText(callerLine).substr(15, 19);
}

// A log never rotated: last year's day of today, a day two days later, then today's part.
TEST(SecondYear, ALogKeptForYearsListsOnlyThisYearsDay) {
    const std::string today = todayLogDate();
    const Lines log = {
        "---------- " + logDate(1),
        logon("OLD CALLER", "HOME", logDate(1), "9600"),
        "   Bulletin #1 read",
        signOff,
        logon("NEXT DAY", "HOME", logDate(1, 1), "9600"),
        signOff,
        logon("LATER CALLER", "HOME", logDate(1, 2), "9600"),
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
    EXPECT_EQ(board.numberOfCalls, " 1 ");
    const std::string all = [&] {
        std::string text;
        for (const auto& line : board.bulletin)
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
    EXPECT_EQ(board.numberOfCalls, " 4 ");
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
    for (std::size_t i = 0; i < board.bulletin.size(); ++i) {
        if (i == 1) continue;  // the title line, with the BBS name as configured
        const std::string& line = board.bulletin[i];
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char b) {
            // The heading's triangles, bytes 16 and 17, are the program's own.
            const auto c = static_cast<unsigned char>(b);
            return (c < 32 && c != 16 && c != 17) || c == 127;
        })) << line;
    }
    EXPECT_NE(board.bulletin[1].find(bbsName), std::string::npos);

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
    ASSERT_GE(board.bulletin.size(), 4u);
    const std::string shade(15, '\xB0');
    EXPECT_EQ(board.bulletin[1], "\xB3" + shade + std::string(10, ' ') + name +
                                     std::string(9, ' ') + "@1F@ " + shade + "\xB3");
    EXPECT_EQ(visibleText(board.bulletin[1]).size(), 79u);
    EXPECT_EQ(visibleText(board.bulletin[3]).size(), 79u);
    EXPECT_EQ(board.bulletin[3],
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
    const Lines bulletin = splitCrLf(dir.read("TODAY.BBS"));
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
