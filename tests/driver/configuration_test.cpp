/*
 * Checks that a configuration file becomes settings with the right values, or fails with the right
 * code. Each file case writes a real file into a temporary directory and passes its path to
 * readConfiguration; the centring rule is also tested directly through normaliseSettings.
 */
#include "driver/configuration.h"

#include <gtest/gtest.h>

#include "common/file_system.h"
#include "common/run_error.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::TempDir;

// Turns the outcome into a number so that cases compare in one line: the thrown code, or 0 if
// nothing was thrown. The settings read are discarded.
int failureCode(const std::string& path) {
    Settings settings;
    try {
        readConfiguration(path, settings);
    } catch (const RunError& e) {
        return e.code;
    }
    return 0;
}

// The result has 45 characters whatever the input length. A name of 11 leaves 34 blanks, 17 a
// side; at 44 the single odd blank goes on the left, and 50 is cut to 45.
TEST(NormaliseSettings, CentresTheBbsNameToFortyFiveCharacters) {
    struct Case {
        std::size_t length;
        std::string expected;
    } cases[] = {
        {43, " " + std::string(43, 'B') + " "},
        {44, " " + std::string(44, 'B')},
        {45, std::string(45, 'B')},
        {50, std::string(45, 'B')},
        {0, std::string(45, ' ')},
        {11, std::string(17, ' ') + std::string(11, 'B') + std::string(17, ' ')},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.bbsName = std::string(c.length, 'B');
        normaliseSettings(settings);
        EXPECT_EQ(settings.bbsName, c.expected) << c.length;
    }
}

TEST(ReadConfiguration, ReadsFiveLinesAndNormalisesThem) {
    TempDir dir;
    // Five lines, the last without CR LF; two more lines would be ignored.
    dir.write("NODE1.CFG",
              "c:\\bbs\\activity.log\r\nThe Night Owl\r\nJane Doe\r\nc:\\bbs\\today.bbs\r\ny");
    Settings settings;
    const FileIdentity file = readConfiguration(dir.file("NODE1.CFG"), settings);
    // The returned identity must be that of the file on disk, so it is compared with a separate
    // stat of the same path.
    struct stat info {};
    ASSERT_EQ(stat(dir.file("NODE1.CFG").c_str(), &info), 0);
    EXPECT_EQ(file, identityOf(info));
    EXPECT_EQ(settings.activityLogPath, "C:\\BBS\\ACTIVITY.LOG");
    EXPECT_EQ(settings.activityLogPathAsWritten, "c:\\bbs\\activity.log");
    EXPECT_EQ(settings.bbsName, std::string(16, ' ') + "The Night Owl" + std::string(16, ' '));
    EXPECT_EQ(settings.sysopName, "Jane Doe");
    EXPECT_EQ(settings.displayFilePath, "c:\\bbs\\today.bbs");
    EXPECT_EQ(settings.showLocals, "y");
}

TEST(ReadConfiguration, AcceptsEmptyAndExtraLinesAndRefusesShortFiles) {
    TempDir dir;
    dir.write("EMPTY.CFG", "\r\n\r\n\r\n\r\n\r\n");
    dir.write("SEVEN.CFG", "a\r\nb\r\nc\r\nd\r\nY\r\nsix\r\nseven\r\n");
    dir.write("FOUR.CFG", "a\r\nb\r\nc\r\nd\r\n");
    dir.write("NONE.CFG", "");
    EXPECT_EQ(failureCode(dir.file("EMPTY.CFG")), 0);
    EXPECT_EQ(failureCode(dir.file("SEVEN.CFG")), 0);
    // The CR LF ending the fourth line does not begin an empty fifth one, so this file is one line
    // short.
    EXPECT_EQ(failureCode(dir.file("FOUR.CFG")), 62);
    EXPECT_EQ(failureCode(dir.file("NONE.CFG")), 62);
    EXPECT_EQ(failureCode(dir.file("MISSING.CFG")), 53);
    EXPECT_EQ(failureCode(""), 64);

    Settings settings;
    readConfiguration(dir.file("SEVEN.CFG"), settings);
    EXPECT_EQ(settings.showLocals, "Y");
}

}  // namespace
}  // namespace daytally
