// The real program with no terminal on text files as other tools write them: a configuration
// and a log with LF or CR line ends, and configured paths with blanks at their end.
#include <gtest/gtest.h>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

const std::string fixtures = std::string(DAYTALLY_SOURCE_DIR) + "/tests/e2e/fixtures/display/";

// The fixture with today's date, and another day's, stamped in; its lines ended by `end`.
std::string stamped(const std::string& name, const std::string& end = "\r\n") {
    const std::string text =
        replaceAll(replaceAll(slurp(fixtures + name), "@@OTHERDATE@@", otherDayLogDate()),
                   "@@DATE@@", todayLogDate());
    return replaceAll(text, "\r\n", end);
}

const std::string completed =
    "         Completed!                    Reading Line: 28\n"
    "     Daytally Log v1.0                 Writing Line: 6\n"
    "          (C) 2026\n"
    "  -== Omber Software ==-\n";

// A configuration written by `printf '%s\n'` or vi, a log written with LF ends: the same run,
// the same bulletin (with CR LF ends) as from the CR LF files.
TEST(ProgramTextFiles, LfAndCrLineEndsGiveTheBulletinOfCrLf) {
    const struct {
        const char* what;
        std::string configurationEnd, logEnd;
    } cases[] = {
        {"CR LF files", "\r\n", "\r\n"},
        {"configuration and log with LF", "\n", "\n"},
        {"configuration with LF, log with CR LF", "\n", "\r\n"},
        {"configuration with CR LF, log with LF", "\r\n", "\n"},
        {"configuration and log with CR", "\r", "\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("NODE1.CFG", stamped("node1.cfg", c.configurationEnd));
        dir.write("ACTIVITY.LOG", stamped("activity.log", c.logEnd));
        const RunResult result = runProgram(dir, {"node1.cfg"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, completed);
        EXPECT_EQ(dir.read("BULLETIN.ANS"), stamped("expected.ans"));
        EXPECT_EQ(dir.names(),
                  (std::vector<std::string>{"ACTIVITY.LOG", "BULLETIN.ANS", "NODE1.CFG"}));
    }
}

// DOS names hold no blanks at their end: a configured path written with some names the file
// without them, and the run ends as with the plain names.
TEST(ProgramTextFiles, BlanksAfterAConfiguredPathAreNoPartOfTheName) {
    const struct {
        std::string logPath, displayPath;
    } cases[] = {
        {"ACTIVITY.LOG ", "BULLETIN.ANS"},
        {"activity.log   ", "BULLETIN.ANS  "},
        {"ACTIVITY.LOG", "BULLETIN.ANS "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.logPath + "] [" + c.displayPath + "]");
        TempDir dir;
        dir.write("NODE1.CFG",
                  crlf({c.logPath, "The Lanterna Exchange", "Sam Sysop", c.displayPath, "Y"}));
        dir.write("ACTIVITY.LOG", stamped("activity.log"));
        const RunResult result = runProgram(dir, {"node1.cfg"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(dir.read("BULLETIN.ANS"), stamped("expected.ans"));
        EXPECT_EQ(dir.names(),
                  (std::vector<std::string>{"ACTIVITY.LOG", "BULLETIN.ANS", "NODE1.CFG"}));
    }
}

}  // namespace
}  // namespace daytally::testing
