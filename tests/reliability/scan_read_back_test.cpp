// The writing phase makes the bulletin from the scan file read back, the same however few files
// the run may open; a run that fails before it leaves nothing of it behind.
#include <gtest/gtest.h>

#include "reliability.h"

namespace daytally::testing {
namespace {

const std::string today = todayLogDate();

// A day of every kind of call, with the lines that make the listing hard: consecutive sign-offs,
// a malformed pair, display codes in a name, another day's call and lines longer than the
// reader's longest, which go to the scan file in pieces.
std::string awkwardDay() {
    std::string log = largeLog(3000, "NODE", today);
    Call exceeded;
    exceeded.signOff = "EXCEEDED their time";
    Call coded;
    coded.name = "@X1F@JO@@E";
    Call lastMonth;
    lastMonth.name = "OLD CALL";
    Call farAway;
    farAway.place = std::string(300, 'P');
    const std::string longDetail = "   " + std::string(70000, 'd');
    // A line over the reader's longest whose second piece reads as a sign-off line.
    const std::string splitSignOff = " " + std::string(65535, 's') + signOffLine(Call{});
    log += crlf({logonLine(exceeded, today), signOffLine(exceeded), signOffLine(Call{}),
                 "14:02 NO BRACKET - TOWN at 2400 bps " + today, signOffLine(Call{}),
                 logonLine(coded, today), longDetail, signOffLine(coded),
                 logonLine(lastMonth, otherDayLogDate()), signOffLine(lastMonth),
                 logonLine(farAway, today), signOffLine(farAway), logonLine(Call{}, today),
                 splitSignOff});
    return log;
}

TEST(ScanReadBack, GivesTheSameBulletinWithFewFiles) {
    if (sanitized) GTEST_SKIP() << "the sanitizers need descriptors of their own";
    Node node;
    const std::string log = awkwardDay();
    TempDir plenty, few;
    for (const TempDir* dir : {&plenty, &few}) {
        writeConfiguration(*dir, node);
        dir->write(node.log, log);
        dir->write(node.display, "the old bulletin\r\n");
    }
    const Outcome usual = runIn(plenty.path, {node.config});
    const Outcome limited = runIn(few.path, {node.config}, {.openFiles = 20});
    ASSERT_EQ(usual.status, 0) << usual.err;
    ASSERT_EQ(limited.status, 0) << limited.err;
    const std::string bulletin = plenty.read(node.display);
    EXPECT_EQ(bulletin, few.read(node.display));
    EXPECT_NE(bulletin.find("NODE CALLER 999"), std::string::npos);
    EXPECT_EQ(bulletin.find("OLD CALL"), std::string::npos);
    EXPECT_EQ(usual.out, limited.out);
    EXPECT_EQ(plenty.names(), few.names());
}

// Whatever ends the run before its writing phase, the old bulletin stays and no temporary file
// is left beside it.
TEST(ScanReadBack, AFailedRunLeavesNothingOfIt) {
    Node node;
    const struct {
        const char* what;
        std::string log;
        int status;
    } cases[] = {
        {"no line of today", "09:00 Logged on yesterday " + otherDayLogDate() + "\r\n", 62},
        {"a log that is a directory", "", 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeConfiguration(dir, node);
        if (c.status == 75) {
            std::filesystem::create_directory(dir.file(node.log));
        } else {
            dir.write(node.log, c.log);
        }
        dir.write(node.display, "the old bulletin\r\n");
        const Outcome result = runIn(dir.path, {node.config});
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(dir.read(node.display), "the old bulletin\r\n");
        for (const auto& name : dir.names())
            EXPECT_NE(name.front(), '.') << name;
    }
}

}  // namespace
}  // namespace daytally::testing
