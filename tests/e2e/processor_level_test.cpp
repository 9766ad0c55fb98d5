// DAYTALLY_PROCESSOR: every level of this build a run can be held to writes the same bulletin,
// the check names the level in force, and a name of no level here (another processor's among
// them) ends the run and the check alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/processor.h"
#include "support/e2e.h"

namespace daytally::testing {
namespace {

// The setting in this process's environment, which the programs it starts inherit, while it
// lives.
class ProcessorSetting {
 public:
    explicit ProcessorSetting(const std::string& value) {
        ::setenv("DAYTALLY_PROCESSOR", value.c_str(), 1);
    }
    ~ProcessorSetting() { ::unsetenv("DAYTALLY_PROCESSOR"); }
    ProcessorSetting(const ProcessorSetting&) = delete;
    ProcessorSetting& operator=(const ProcessorSetting&) = delete;
};

void stage(const TempDir& dir) {
    dir.write("NODE1.CFG", crlf({"NODE1.LOG", "The Test Board", "Sam SysOp", "TODAY.BBS", "Y"}));
    std::vector<std::string> log = {"---------- " + todayLogDate()};
    for (int call = 0; call < 40; ++call) {
        log.push_back("14:02 CALLER NUMBER " + std::to_string(call) +
                      " [REGULAR] - SPRINGFIELD, IL at 9600 bps " + todayLogDate());
        log.push_back("      Bulletin #3 read; DOOR #" + std::to_string(call) + " entered");
        log.push_back("      Tomcat mail packet upload, " + std::string(call, 'x') + "UPLOADED");
        log.push_back("14:35 Signed off NORMALLY - Time Logged: 33 with 27 left");
    }
    dir.write("NODE1.LOG", crlf(log));
}

TEST(ProcessorLevel, EveryLevelWritesTheSameBulletinAndTheCheckNamesIt) {
    TempDir dir;
    stage(dir);
    ASSERT_EQ(runProgram(dir, {"NODE1.CFG"}).status, 0);
    const std::string fastest = dir.read("TODAY.BBS");
    for (const ProcessorLevel& row : processorLevelTable) {
        const std::string level(row.name);
        const ProcessorSetting setting(level);
        const RunResult run = runProgram(dir, {"NODE1.CFG"});
        EXPECT_EQ(run.status, 0) << level << "\n" << run.err;
        EXPECT_EQ(dir.read("TODAY.BBS"), fastest) << level;
        const RunResult check = runProgram(dir, {"--check", "NODE1.CFG"});
        EXPECT_EQ(check.status, 0) << level;
        const std::string first = check.out.substr(0, check.out.find('\n'));
        EXPECT_EQ(first.rfind("processor level: ", 0), 0U) << first;
        EXPECT_NE(first.find("(DAYTALLY_PROCESSOR=" + level), std::string::npos) << first;
    }
}

// A name of no level ends the run before it reads anything, with error 5 and a failure line
// that lists the names there are; the check tells the same.
TEST(ProcessorLevel, ANameOfNoLevelEndsTheRunAndTheCheckWithError5) {
    TempDir dir;
    stage(dir);
    const ProcessorSetting setting("fastest");
    const std::string words =
        "DAYTALLY_PROCESSOR=fastest: no such processor level; this "
        "program's are ";
    const RunResult run = runProgram(dir, {"NODE1.CFG"});
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.detail.rfind("daytally: " + words, 0), 0U) << run.detail;
    EXPECT_NE(run.detail.find("plain"), std::string::npos) << run.detail;
    EXPECT_FALSE(dir.exists("TODAY.BBS")) << "nothing is written";
    const RunResult check = runProgram(dir, {"--check", "NODE1.CFG"});
    EXPECT_EQ(check.status, 5);
    EXPECT_EQ(check.out.rfind("processor level " + words, 0), 0U) << check.out;
    EXPECT_NE(check.out.find(" (error 5)\nthe run would end with error 5\n"), std::string::npos)
        << check.out;
}

}  // namespace
}  // namespace daytally::testing
