// The real program asked for its usage or its version: the text on standard output, nothing
// drawn, nothing written; any other word stays the name of a configuration file.
#include <gtest/gtest.h>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

// The first run's output is the reference for the other spellings, so this test shows only that
// they agree; the wording itself is checked in the next test.
TEST(ProgramInformation, HelpPrintsTheUsageAndVersionItsNumber) {
    TempDir dir;
    const std::string usage = runProgram(dir, {"--help"}).out;
    // Empty or blank words before the option, and blanks at its front, do not hide it: both "
    // --help" and the pair "", "-h" give the usage. Blanks or words after it do, as the last test
    // shows.
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--help"}, usage},
        {{"-h"}, usage},
        {{"/?"}, usage},
        {{"  --help"}, usage},
        {{"", "-h"}, usage},
        {{"--version"}, "daytally 1.0\n"},
        {{" ", "--version"}, "daytally 1.0\n"},
    };
    for (const auto& c : cases) {
        const RunResult result = runProgram(dir, c.args);
        EXPECT_EQ(result.status, 0) << c.args.back();
        EXPECT_EQ(result.out, c.out) << c.args.back();
        EXPECT_EQ(result.err, "") << c.args.back();
    }
    // All runs share one directory, so a single look after the loop covers every case.
    EXPECT_TRUE(dir.names().empty()) << "no scan file, no lock, no spool";
}

TEST(ProgramInformation, UsageNamesEveryWayTheFiveLinesAndTheManual) {
    TempDir dir;
    const auto usage = textLines(runProgram(dir, {"--help"}).out);
    ASSERT_GE(usage.size(), 2u);
    EXPECT_EQ(usage[0], "Usage: daytally CONFIG-FILE");
    EXPECT_EQ(usage[1], "       daytally /C");
    const std::string expected[] = {
        "       daytally CONFIG-FILE CONFIG-FILE...",
        "       daytally [--day DAY] [--bulletin PATH] [--check] CONFIG-FILE...",
        "  1  the node's activity log (path and file name)",
        "  2  the name of the BBS",
        "  3  the SysOp's full name",
        "  4  the display file to write (the bulletin, replaced at each run)",
        "  5  Y to list local logons; anything else leaves them out",
        "The manual tells the rest: man daytally (docs/daytally.1 in the source tree).",
    };
    // These lines may stand anywhere and in any order; only the first two have a fixed place.
    for (const auto& line : expected) {
        EXPECT_NE(std::find(usage.begin(), usage.end(), line), usage.end()) << line;
    }
    for (const auto& line : usage) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST(ProgramInformation, OtherWordsAreConfigurationFileNames) {
    TempDir dir;
    // The whole error text is compared, so two words such as "-h", "-h" must still give this
    // report just once.
    const std::string report =
        "ERROR  --  ERROR  --  ERROR!\nThe following error has occured!  53\n"
        ".CFG file not specified on command line or not found! Use DAYTALLY /C to create\n"
        "a .CFG configuration file.\n";
    // Near misses: the match is exact in case and length, and even an empty word after "--version"
    // makes it a file name.
    const std::vector<std::string> cases[] = {
        {"-H"},       {"--helpx"},     {"--HELP"},      {"--Version"},      {"-help"},
        {"/?x"},      {"--help "},     {"--help", "x"}, {"x", "--version"}, {"--version", ""},
        {"-h", "-h"}, {"--version=1"},
    };
    for (const auto& args : cases) {
        const RunResult result = runProgram(dir, args);
        EXPECT_EQ(result.status, 53) << args.front();
        EXPECT_EQ(result.err, report) << args.front();
        EXPECT_EQ(result.out, "") << args.front();
    }
}

}  // namespace
}  // namespace daytally::testing
