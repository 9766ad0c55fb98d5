#include "configuration/configuration.h"

#include <gtest/gtest.h>

#include "common/file_system.h"
#include "common/run_error.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::TempDir;

int failureCode(const std::string& path) {
    Settings settings;
    try {
        readConfiguration(path, settings);
    } catch (const RunError& e) {
        return e.code;
    }
    return 0;
}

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

TEST(NormaliseSettings, PathsLoseTheirTrailingBlanksAndNothingElse) {
    const struct {
        std::string logPath, displayPath;
        std::string expectedLog, expectedDisplay;
    } cases[] = {
        {"c:\\bbs\\activity.log ", "c:\\bbs\\today.bbs   ", "C:\\BBS\\ACTIVITY.LOG",
         "c:\\bbs\\today.bbs"},
        {"node1.log", "today.bbs", "NODE1.LOG", "today.bbs"},
        {"   ", " ", "", ""},
        {"", "", "", ""},
        {" lead ", "  lead", " LEAD", "  lead"},  // blanks in front stay
        {"my log.txt  ", "my bulletin.bbs ", "MY LOG.TXT", "my bulletin.bbs"},  // and inside
        {"tab\t", "tab\t ", "TAB\t", "tab\t"},                                  // only blanks go
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.activityLogPath = c.logPath;
        settings.displayFilePath = c.displayPath;
        settings.sysopName = "Jane Doe  ";
        settings.showLocals = "Y ";
        normaliseSettings(settings);
        EXPECT_EQ(settings.activityLogPath, c.expectedLog) << c.logPath;
        EXPECT_EQ(settings.displayFilePath, c.expectedDisplay) << c.displayPath;
        // The SysOp's name keeps its blanks; line 5 loses them, as the paths do.
        EXPECT_EQ(settings.sysopName, "Jane Doe  ");
        EXPECT_EQ(settings.showLocals, "Y");
    }
}

// A file from a Linux editor: a byte order mark before line 1, names in UTF-8.
TEST(ReadConfiguration, ByteOrderMarkAndNamesInUtf8) {
    const struct {
        std::string file;
        std::string logPath, bbsName, sysopName, displayPath;
    } cases[] = {
        {"\xEF\xBB\xBFnode1.log\r\nCaf\xC3\xA9 BBS\r\nJos\xC3\xA9\r\nt\xC3\xA9.bbs\r\nY\r\n",
         "node1.log", "Caf\x82 BBS", "Jos\x82", "t\xC3\xA9.bbs"},
        // Paths are the file system's bytes, never converted.
        {"caf\xC3\xA9.log\r\n\xE2\x96\x91\xE2\x95\x90\r\nSam\r\nx\r\nY\r\n", "caf\xC3\xA9.log",
         "\xB0\xCD", "Sam", "x"},
        // A byte order mark at the start of any line, as where files were joined; a name in
        // code page 437 already stays.
        {"a.log\r\n\xEF\xBB\xBF"
         "B\r\n\xEF\xBB\xBF"
         "Caf\x82\r\n\xEF\xBB\xBFx\r\n\xEF\xBB\xBFY\r\n",
         "a.log", "B", "Caf\x82", "x"},
        // Only at a line's start: one inside a name is a character like any other, which code
        // page 437 lacks.
        {"a.log\r\nB\xEF\xBB\xBF\r\nS\r\nx\r\nY\r\n", "a.log", "B?", "S", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logPath);
        TempDir dir;
        dir.write("NODE1.CFG", c.file);
        Settings settings;
        readConfiguration(dir.file("NODE1.CFG"), settings);
        EXPECT_EQ(settings.activityLogPathAsWritten, c.logPath);
        EXPECT_EQ(settings.bbsName.find_first_not_of(' '), (45 - c.bbsName.size() + 1) / 2);
        EXPECT_NE(settings.bbsName.find(c.bbsName), std::string::npos);
        EXPECT_EQ(settings.sysopName, c.sysopName);
        EXPECT_EQ(settings.displayFilePath, c.displayPath);
        EXPECT_EQ(settings.showLocals, "Y");
    }
}

TEST(ReadConfiguration, ReadsFiveLinesAndNormalisesThem) {
    TempDir dir;
    // Five lines, the last without CR LF; two more lines would be ignored.
    dir.write("NODE1.CFG",
              "c:\\bbs\\activity.log\r\nThe Night Owl\r\nJane Doe\r\nc:\\bbs\\today.bbs\r\ny");
    Settings settings;
    const FileIdentity file = readConfiguration(dir.file("NODE1.CFG"), settings);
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

// Files written by vi or printf '%s\n' end their lines with LF, old Mac editors with CR: each
// reads as the CR LF file does.
TEST(ReadConfiguration, ReadsLinesEndedByLfOrCrAlone) {
    const std::string lines[] = {"node1.log ", "The Night Owl", "Jane Doe", "today.bbs ", "Y"};
    using Ends = std::vector<std::string>;
    const Ends cases[] = {
        {"\r\n", "\r\n", "\r\n", "\r\n", "\r\n"},
        {"\n", "\n", "\n", "\n", "\n"},
        {"\r", "\r", "\r", "\r", "\r"},
        {"\n", "\r", "\r\n", "\n", ""},  // mixed, the last line without an end
    };
    for (const auto& ends : cases) {
        std::string bytes;
        for (std::size_t i = 0; i < std::size(lines); ++i)
            bytes += lines[i] + ends[i];
        TempDir dir;
        dir.write("NODE1.CFG", bytes);
        Settings settings;
        readConfiguration(dir.file("NODE1.CFG"), settings);
        EXPECT_EQ(settings.activityLogPath, "NODE1.LOG") << ::testing::PrintToString(ends);
        EXPECT_EQ(settings.bbsName, std::string(16, ' ') + "The Night Owl" + std::string(16, ' '));
        EXPECT_EQ(settings.sysopName, "Jane Doe");
        EXPECT_EQ(settings.displayFilePath, "today.bbs");
        EXPECT_EQ(settings.showLocals, "Y");
    }
}

TEST(ReadConfiguration, AcceptsEmptyAndExtraLinesAndRefusesShortFiles) {
    TempDir dir;
    dir.write("EMPTY.CFG", "\r\n\r\n\r\n\r\n\r\n");
    dir.write("SEVEN.CFG", "a\r\nb\r\nc\r\nd\r\nY\r\nsix\r\nseven\r\n");
    dir.write("FOUR.CFG", "a\r\nb\r\nc\r\nd\r\n");
    dir.write("NONE.CFG", "");
    EXPECT_EQ(failureCode(dir.file("EMPTY.CFG")), 0);
    EXPECT_EQ(failureCode(dir.file("SEVEN.CFG")), 0);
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
