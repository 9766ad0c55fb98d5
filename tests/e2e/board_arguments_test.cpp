// The real program over a board as a new SysOp sets one up: one log named by two configuration
// files, a slip in one of the names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

std::string nodeLog(const std::string& caller, const std::string& time) {
    const std::string today = todayLogDate();
    return crlf({"---------- " + today,
                 time + " " + caller + " [REGULAR] - SPRINGFIELD, IL at 2400 bps " + today,
                 time.substr(0, 3) + "35 Signed off NORMALLY - Time Logged: 33 with 27 left"});
}

// Two nodes, and BOARD.CFG: node 1's configuration with the board bulletin on line 4, which
// names node 1's log in other words (lower case, and through a link).
void stageBoard(const TempDir& dir, const std::string& boardLog) {
    dir.write("NODE1.LOG", nodeLog("JOHN Q PUBLIC", "14:02"));
    dir.write("NODE2.LOG", nodeLog("ANN SMITH", "15:02"));
    dir.write("NODE1.CFG", crlf({"NODE1.LOG", "The Board", "Sam", "CALLERS1.BBS", "Y"}));
    dir.write("NODE2.CFG", crlf({"NODE2.LOG", "The Board", "Sam", "CALLERS2.BBS", "Y"}));
    dir.write("BOARD.CFG", crlf({boardLog, "The Board", "Sam", "BOARD.BBS", "Y"}));
    ASSERT_EQ(symlink("NODE1.LOG", dir.file("LINKED.LOG").c_str()), 0);
}

std::size_t callerLines(const std::string& bulletin, const std::string& name) {
    const auto lines = crlfLines(bulletin);
    return static_cast<std::size_t>(std::ranges::count_if(
        lines, [&](const std::string& line) { return line.find(name) != std::string::npos; }));
}

// A log is scanned once, for the first node that names it, by file identity: every caller once.
TEST(BoardArguments, ALogNamedTwiceIsCountedOnce) {
    for (const std::string boardLog : {"NODE1.LOG", "node1.log", "LINKED.LOG"}) {
        SCOPED_TRACE(boardLog);
        TempDir dir;
        stageBoard(dir, boardLog);
        const std::vector<std::string> board = {"BOARD.CFG", "NODE1.CFG", "NODE2.CFG"};
        const RunResult run = runProgram(dir, board);
        ASSERT_EQ(run.status, 0) << run.err << run.detail;
        const std::string bulletin = dir.read("BOARD.BBS");
        EXPECT_EQ(callerLines(bulletin, "JOHN Q PUBLIC"), 1u) << bulletin;
        EXPECT_EQ(callerLines(bulletin, "ANN SMITH"), 1u) << bulletin;
        EXPECT_NE(bulletin.find("Number of Calls.:@0B@ 2 "), std::string::npos) << bulletin;

        std::vector<std::string> check = {"--check"};
        check.insert(check.end(), board.begin(), board.end());
        const RunResult told = runProgram(dir, check);
        EXPECT_EQ(told.status, 0) << told.out;
        const auto lines = textLines(told.out);
        EXPECT_NE(std::ranges::find(lines,
                                    "warning: BOARD.CFG and NODE1.CFG name one activity "
                                    "log, " +
                                        boardLog + ": the board run reads it once, for BOARD.CFG"),
                  lines.end())
            << told.out;
        EXPECT_EQ(lines.back(), "everything is in place for the board");
    }
}

// Nodes with logs of their own draw no such warning.
TEST(BoardArguments, NodesWithTheirOwnLogsShareNone) {
    TempDir dir;
    stageBoard(dir, "NODE1.LOG");
    const RunResult told = runProgram(dir, {"--check", "NODE1.CFG", "NODE2.CFG"});
    EXPECT_EQ(told.status, 0) << told.out;
    EXPECT_EQ(told.out.find("warning: "), std::string::npos) << told.out;
}

// Some, not all, of two or more arguments name configuration files: the failure line names the
// ones that do not exist and says the arguments were read as one name; the check the same.
TEST(BoardArguments, ASlipInOneNameIsNamed) {
    const struct {
        std::vector<std::string> args;
        std::string words;
    } cases[] = {
        {{"NODE1.CFG", "NODE2.CFG", "NOED3.CFG"},
         "configuration file NODE1.CFG NODE2.CFG NOED3.CFG: no such file or directory: NOED3.CFG "
         "does not exist, so the arguments were read as one name"},
        {{"NOED1.CFG", "NODE2.CFG", "NODE3"},
         "configuration file NOED1.CFG NODE2.CFG NODE3: no such file or directory: NOED1.CFG and "
         "NODE3 do not exist, so the arguments were read as one name"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        stageBoard(dir, "NODE1.LOG");
        const RunResult run = runProgram(dir, c.args);
        EXPECT_EQ(run.status, 53);
        EXPECT_EQ(run.detail, "daytally: " + c.words);
        std::vector<std::string> check = {"--check"};
        check.insert(check.end(), c.args.begin(), c.args.end());
        const RunResult told = runProgram(dir, check);
        EXPECT_EQ(told.status, 53);
        EXPECT_EQ(
            checkLines(told.out),
            (std::vector<std::string>{c.words + " (error 53)", "the run would end with error 53"}));
        EXPECT_FALSE(dir.exists("CALLERS1.BBS"));
    }
}

// A name of blanks that exists is still one file's name, and no argument naming a file is none
// of a board's slips: both as before.
TEST(BoardArguments, OneNameJoinedByBlanksStays) {
    TempDir dir;
    stageBoard(dir, "NODE1.LOG");
    dir.write("my node.cfg", crlf({"NODE1.LOG", "The Board", "Sam", "MINE.BBS", "Y"}));
    dir.write("my", "");
    EXPECT_EQ(runProgram(dir, {"my", "node.cfg"}).status, 0);
    EXPECT_TRUE(dir.exists("MINE.BBS"));
    const RunResult none = runProgram(dir, {"NO1.CFG", "NO2.CFG"});
    EXPECT_EQ(none.status, 53);
    EXPECT_EQ(none.detail,
              "daytally: configuration file NO1.CFG NO2.CFG: no such file (daytally /C makes one)");
}

}  // namespace
}  // namespace daytally::testing
