// The real program with no terminal: a whole run from activity log to bulletin.
#include <gtest/gtest.h>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

const std::string fixtures = std::string(DAYTALLY_SOURCE_DIR) + "/tests/e2e/fixtures/display/";

// The fixture with today's date, and another day's, stamped in.
std::string stamped(const std::string& name) {
    return replaceAll(replaceAll(slurp(fixtures + name), "@@OTHERDATE@@", otherDayLogDate()),
                      "@@DATE@@", todayLogDate());
}

// The log lines the scan copies: the start line and the calls' time-stamped lines.
std::string expectedScanFile() {
    const auto log = crlfLines(stamped("activity.log"));
    std::vector<std::string> copied;
    for (const std::size_t i : {3, 5, 6, 10, 12, 15, 17, 19, 20, 23, 24, 25})
        copied.push_back(log[i]);
    return crlf(copied);
}

void stage(const TempDir& dir, const std::string& displayPath = "BULLETIN.ANS") {
    dir.write("ACTIVITY.LOG", stamped("activity.log"));
    dir.write("NODE1.CFG", replaceAll(slurp(fixtures + "node1.cfg"), "BULLETIN.ANS", displayPath));
}

TEST(ProgramDisplay, WholeRunWritesTheExpectedBulletin) {
    TempDir dir;
    stage(dir);
    dir.write("ACTSCAN.DAT", "left by an earlier run\r\n");
    const RunResult result = runProgram(dir, {"node1.cfg"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.read("BULLETIN.ANS"), stamped("expected.ans"));
    EXPECT_EQ(result.out, completedScreen(28, 6));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTIVITY.LOG", "BULLETIN.ANS", "NODE1.CFG"}));
}

// The call that began before midnight signs off right after the start line.
TEST(ProgramDisplay, CallSpanningMidnightIsNotListed) {
    TempDir dir;
    stage(dir);
    ASSERT_EQ(runProgram(dir, {"node1.cfg"}).status, 0);
    const std::string bulletin = dir.read("BULLETIN.ANS");
    EXPECT_EQ(bulletin.find("00:12"), std::string::npos);
    EXPECT_NE(bulletin.find("@0D@08:40"), std::string::npos);
    EXPECT_EQ(crlfLines(bulletin).size(), 8u + 5u + 14u);
}

TEST(ProgramDisplay, MissingDirectoryLeavesTheScanFileAndTheOldBulletin) {
    TempDir dir;
    stage(dir, "NOWHERE\\BULLETIN.ANS");
    dir.write("BULLETIN.ANS", "old bulletin\r\n");
    const RunResult result = runProgram(dir, {"node1.cfg"});
    EXPECT_EQ(result.status, 76);
    EXPECT_NE(result.err.find("PATH NOT FOUND!"), std::string::npos);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir.read("BULLETIN.ANS"), "old bulletin\r\n");
    EXPECT_EQ(dir.read("ACTSCAN.DAT"), expectedScanFile());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTIVITY.LOG", "ACTSCAN.DAT", "BULLETIN.ANS",
                                                     "NODE1.CFG"}));
}

// A disk that fills while the bulletin is written: the callers still see the old one whole.
TEST(ProgramDisplay, DiskFullLeavesTheOldBulletinAndNoTemporaryFile) {
    TempDir dir;
    stage(dir);
    dir.write("BULLETIN.ANS", "old bulletin\r\n");
    // A file size limit of 1024 bytes: enough for the scan file, too little for the bulletin.
    const RunResult result =
        runProgram(dir, {"-c", "trap '' XFSZ; ulimit -f 1 && exec \"$0\" node1.cfg", DAYTALLY_BIN},
                   "/bin/bash");
    EXPECT_EQ(result.status, 61);
    EXPECT_NE(result.err.find("DISK FULL!"), std::string::npos);
    EXPECT_EQ(dir.read("BULLETIN.ANS"), "old bulletin\r\n");
    EXPECT_EQ(dir.read("ACTSCAN.DAT"), expectedScanFile());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTIVITY.LOG", "ACTSCAN.DAT", "BULLETIN.ANS",
                                                     "NODE1.CFG"}));
}

}  // namespace
}  // namespace daytally::testing
