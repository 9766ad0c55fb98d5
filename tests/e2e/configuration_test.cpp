// The real program with no terminal: the configuration file and the error report.
#include <gtest/gtest.h>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

const std::string missingFileMessage =
    ".CFG file not specified on command line or not found! Use DAYTALLY /C to create\n"
    "a .CFG configuration file.\n";

// The whole of the error output, compared exactly: the code ends the second line and the message
// follows on the third, bringing its own line end.
std::string report(int code, const std::string& message) {
    return "ERROR  --  ERROR  --  ERROR!\nThe following error has occured!  " +
           std::to_string(code) + "\n" + message;
}

TEST(ProgramConfiguration, FailuresEndWithTheirCodeAndReport) {
    TempDir dir;
    // Stored in capitals but asked for as four.cfg: status 62 instead of 53 shows that the file
    // was found and its lines counted.
    dir.write("FOUR.CFG", crlf({"LOG", "BBS", "SysOp", "OUT"}));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{}, 64, missingFileMessage},
        {{"missing.cfg"}, 53, missingFileMessage},
        {{"four.cfg"},
         62,
         "You are missing a line from your .CFG file! Or, no records meeting today's date\n"
         "were found!\n"},
        // "/C" followed by a blank is a file name, not the form.
        {{"/C "}, 53, missingFileMessage},
    };
    for (const auto& c : cases) {
        const RunResult result = runProgram(dir, c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, report(c.status, c.message));
        EXPECT_EQ(result.out, "");
    }
    // The cases share one directory, so this one look at the end covers them all: no failed run
    // left a scan file or a bulletin.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"FOUR.CFG"});
}

TEST(ProgramConfiguration, SevenLinesInLowerCaseNamesRunToTheEnd) {
    TempDir dir;
    // A start line with no calls after it is enough for status 0.
    dir.write("logs/activity.log", crlf({"---------- " + todayLogDate()}));
    // Lines 6 and 7 are ignored; the log path is found whatever its case.
    dir.write("node1.cfg", crlf({"LOGS\\ACTIVITY.LOG", "Test BBS", "Sam SysOp", "today.bbs", "N",
                                 "extra", "more"}));
    const RunResult result = runProgram(dir, {"node1.cfg"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string box[] = {"         Completed!       ", "     Daytally Log v1.0    ",
                               "          (C) 2026        ", "  -== Omber Software ==-  "};
    std::istringstream rows(result.out);
    for (const auto& expected : box) {
        std::string row;
        std::getline(rows, row);
        // Rows may come without their trailing blanks: "Completed!" after nine blanks is 19
        // characters and gets seven more to reach 26. The max keeps a longer row from being cut
        // here. A row that is missing turns into 26 blanks and fails the comparison.
        row.resize(std::max<std::size_t>(row.size(), 26), ' ');
        EXPECT_EQ(row.substr(0, 26), expected);
    }
    // A run that succeeds leaves no scan file behind.
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
}

// Line 5 as an editor may leave it: a blank after the Y is no part of it, as for the paths.
TEST(ProgramConfiguration, BlanksAfterLineFiveAreNoPartOfIt) {
    const std::string today = todayLogDate();
    const std::vector<std::string> log = {
        "---------- " + today, "10:00 SAM SYSOP [SYSOP] - NODE 1 CONSOLE on locally " + today,
        "10:05 Signed off NORMALLY - Time Logged: 5 with 55 left"};
    const struct {
        std::string showLocals;
        std::size_t callers;
    } cases[] = {{"Y", 1}, {"Y ", 1}, {"Y   ", 1}, {"y ", 0}, {"N ", 0}, {" Y", 0}};
    for (const auto& c : cases) {
        const BulletinRun run = runOneNode(log, "Test BBS", "Sam", c.showLocals);
        EXPECT_EQ(run.result.status, 0) << run.result.err;
        EXPECT_EQ(run.callers.size(), c.callers) << '"' << c.showLocals << '"';
    }
}

// A name in UTF-8 with one character that code page 437 lacks: that character is "?", the
// others their code page 437 bytes.
TEST(ProgramConfiguration, NamesInUtf8AreConvertedCharacterByCharacter) {
    const std::string today = todayLogDate();
    const BulletinRun run = runOneNode({"---------- " + today}, "Zo\xC3\xAB \xC3\x98ster BBS",
                                       "Ren\xC3\xA9"
                                       "e \xE2\x82\xAC",
                                       "N");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const std::string bulletin = crlf(run.lines);
    EXPECT_NE(bulletin.find("Zo\x89 ?ster BBS"), std::string::npos) << bulletin;
    EXPECT_NE(bulletin.find("Ren\x82"
                            "e ?"),
              std::string::npos)
        << bulletin;
    EXPECT_EQ(bulletin.find("\xC3"), std::string::npos) << "no UTF-8 byte is left";
}

}  // namespace
}  // namespace daytally::testing
