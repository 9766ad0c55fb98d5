// Every truncated prefix of a real log and of its configuration: each run finishes with a whole
// bulletin or fails with its code and the old bulletin untouched, and never crashes.
#include <gtest/gtest.h>

#include <set>

#include "common/clock.h"
#include "common/run_error.h"
#include "console/console.h"
#include "driver/run_sequence.h"
#include "reliability.h"

namespace daytally::testing {
namespace {

const std::string fixtures = std::string(DAYTALLY_SOURCE_DIR) + "/tests/e2e/fixtures/display/";
const std::string oldBulletin = "the old bulletin\r\n";

// The fixture log dated the 21st, the day of the clock below.
std::string fixtureLog() {
    return replaceAll(replaceAll(slurp(fixtures + "activity.log"), "@@OTHERDATE@@", "12/20/92"),
                      "@@DATE@@", "12/21/92");
}

// A whole run in this process, in the current directory: 0, or the code it failed with.
int runCode(const std::string& argument) {
    NoKeys keys;
    Console console(keys);
    const FixedClock clock("12-21-1992");
    try {
        runDaytally(argument, console, clock);
    } catch (const RunError& failure) {
        return failure.code;
    }
    return 0;
}

class TruncatedInput : public ::testing::Test {
 protected:
    void SetUp() override {
        home = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
    }
    void TearDown() override { std::filesystem::current_path(home); }

    // The run's code, after checking what it left: a whole bulletin and no scan file, or the
    // old bulletin; never a temporary file.
    int runChecked(const std::string& display) {
        dir.write(display, oldBulletin);
        std::filesystem::remove(dir.file("ACTSCAN.DAT"));
        const int code = runCode("NODE1.CFG");
        const std::string bulletin = dir.read(display);
        if (code == 0) {
            EXPECT_TRUE(bulletin.starts_with("@CLS@@1F@"));
            EXPECT_TRUE(bulletin.ends_with("\r\n@PAUSE@\r\n"));
            EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
        } else {
            EXPECT_EQ(bulletin, oldBulletin);
        }
        for (const auto& name : dir.names())
            EXPECT_NE(name[0], '.') << name;
        return code;
    }

    TempDir dir;
    std::filesystem::path home;
};

TEST_F(TruncatedInput, EveryPrefixOfTheLog) {
    const std::string log = fixtureLog();
    dir.write("NODE1.CFG", crlf({"ACTIVITY.LOG", "The Test Board", "Sam SysOp", "TODAY.BBS", "Y"}));
    std::set<int> codes;
    for (std::size_t size = 0; size <= log.size(); ++size) {
        SCOPED_TRACE(size);
        dir.write("ACTIVITY.LOG", log.substr(0, size));
        const int code = runChecked("TODAY.BBS");
        // No line of today until the start line is there; after that the run always finishes.
        EXPECT_TRUE(code == 0 || code == 62) << code;
        codes.insert(code);
    }
    EXPECT_EQ(codes, (std::set<int>{0, 62}));
}

TEST_F(TruncatedInput, EveryPrefixOfTheConfiguration) {
    const std::string configuration =
        crlf({"ACTIVITY.LOG", "The Test Board", "Sam SysOp", "TODAY.BBS", "Y"});
    dir.write("ACTIVITY.LOG", fixtureLog());
    std::set<int> codes;
    for (std::size_t size = 0; size <= configuration.size(); ++size) {
        SCOPED_TRACE(size);
        dir.write("NODE1.CFG", configuration.substr(0, size));
        // Too few lines, until the fifth one has begun.
        const int code = runChecked("TODAY.BBS");
        EXPECT_EQ(code, size > configuration.size() - 3 ? 0 : 62);
        codes.insert(code);
    }
    EXPECT_EQ(codes, (std::set<int>{0, 62}));
}

}  // namespace
}  // namespace daytally::testing
