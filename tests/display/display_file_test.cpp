#include "display/display_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/run_error.h"
#include "display/display_lines.h"
#include "display/display_target.h"
#include "display_fixture.h"
#include "support/e2e.h"

namespace daytally {
namespace {

using testing::crlf;
using testing::DisplayFixture;
using testing::logonLine;
using testing::normalSignOff;
using testing::TempDir;

// Its date matches the one in workedLine. Calls with a different logon date, such as 12/20/92 in
// the tests below, get no caller line.
const std::string startLine = "---------- Monday 12/21/92";
const std::string workedLogon = logonLine("JOHN Q PUBLIC");
// The line expected for workedLogon followed by normalSignOff. The 33 near the end equals the
// minutes from 14:02 to 14:35.
const std::string workedLine =
    "@0E@12/21/92 @0A@14:02 @0B@JOHN Q PUBLIC       SPRINGFIELD, IL       @0D@14:35@0F@  2400 "
    "@0E@   @0C@ @0E@  33@00@";

// Every name in the directory with what it holds, or where it points.
std::map<std::string, std::string> snapshotOf(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& name : dir.names()) {
        const std::string path = dir.file(name);
        // The link test has to come first, because is_directory and a plain read both follow
        // links. Otherwise a link replaced by a copy of its target would give the same snapshot.
        files[name] = std::filesystem::is_symlink(path)
                          ? "-> " + std::filesystem::read_symlink(path).string()
                      : std::filesystem::is_directory(path) ? "<dir>"
                                                            : dir.read(name);
    }
    return files;
}

// Composes from the given scan lines, read back from a scan file as a run does: one node's part.
void compose(DisplayFixture& f, const std::vector<std::string>& scan) {
    const TempDir dir;
    const std::string bytes = crlf(scan);
    dir.write("ACTSCAN.DAT", bytes);
    f.day.scanFile = FileDescriptor(open(dir.file("ACTSCAN.DAT").c_str(), O_RDONLY));
    f.day.parts = {{0, static_cast<off_t>(bytes.size())}};
    composeDisplayFile({f.node}, f.day, f.signOffs,
                       [&f](std::string_view line) { f.lines.emplace_back(line); });
}

// Builds the whole bulletin as head, callers, tail. Head and tail come from headLines and
// tailLines themselves, so a comparison checks the order and the values handed in, not the
// wording. Pass the counters as they stand after composing, since composing changes them.
std::vector<std::string> expectedLines(const Settings& settings,
                                       const std::vector<std::string>& callers,
                                       const DailyCounters& counters, std::string_view date) {
    std::vector<std::string> lines;
    for (const auto& line : headLines(settings))
        lines.push_back(line);
    lines.insert(lines.end(), callers.begin(), callers.end());
    for (const auto& line : tailLines(counters, date))
        lines.push_back(line);
    return lines;
}

TEST(ComposeDisplayFile, OnlyTheStartLine) {
    DisplayFixture f;
    compose(f, {startLine});
    EXPECT_EQ(f.lines, expectedLines(f.settings, {}, f.counters, "12/21/92"));
    EXPECT_EQ(f.lines.size(), 22u);
    EXPECT_EQ(f.progress.count(), 1);
}

// On a day with no caller line written, the statistics are headed by the start line's date
// field, defused as any text from the log; a caller line written heads them with its own date.
TEST(ComposeDisplayFile, ADayWithNoCallerLineIsHeadedByTheStartLinesDate) {
    const struct {
        std::vector<std::string> scan;
        std::string heading;
        std::size_t callerLines;
    } cases[] = {
        {{startLine}, "12/21/92", 0},
        {{"---------- Monday @2/21/\x1B"
          "2"},
         "?2/21/?2",
         0},
        {{"---------- Monday 12/21", "14:50 Off by DROPPING CARRIER"}, "ay 12/21", 0},  // no call
        // Another day's call is not listed: it heads nothing.
        {{startLine, logonLine("JANE", "X", "HOME", "12/20/92"), std::string(normalSignOff)},
         "12/21/92",
         0},
        {{startLine, logonLine("JANE", "X", "HOME", "12/21/93"), std::string(normalSignOff)},
         "12/21/93",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        DisplayFixture f;
        try {
            compose(f, c.scan);
        } catch (const RunError&) {
            ADD_FAILURE() << "no bulletin";
            continue;
        }
        ASSERT_EQ(f.lines.size(), 8u + c.callerLines + 14u);
        EXPECT_EQ(f.lines[f.lines.size() - 13], "@0C@" + statisticsHeading(c.heading));
    }
}

TEST(ComposeDisplayFile, CallerLinesInSignOffOrder) {
    DisplayFixture f;
    f.counters[Counter::calls2400] = 2;  // as counted by the scan
    compose(f, {startLine, workedLogon, std::string(normalSignOff),
                "14:40 JANE DOE [NEWUSER] - NORFOLK, VA at 9600 bps 12/21/92",
                "14:50 Off by DROPPING CARRIER", "14:51 Signed off NORMALLY at column 7"});
    ASSERT_EQ(f.lines.size(), 8u + 2u + 14u);
    EXPECT_EQ(f.lines[8], workedLine);
    EXPECT_EQ(testing::callerColumns(f.lines[9]).name, "JANE DOE           ");
    EXPECT_EQ(f.counters[Counter::callCount], 2);
    EXPECT_EQ(f.counters[Counter::newUsers], 1);
    EXPECT_EQ(f.counters[Counter::droppedCarriers], 1);
    // The third sign-off follows another sign-off line: skipped, but the progress moves on.
    EXPECT_EQ(f.progress.count(), 4);
    EXPECT_EQ(f.lines[8 + 2 + 1], "@0C@" + statisticsHeading("12/21/92"));
    EXPECT_EQ(f.lines[8 + 2 + 2].substr(0, 25), "@0F@Number of Calls.:@0B@");
    EXPECT_EQ(f.lines[8 + 2 + 2].substr(25, 3), " 2 ");
    EXPECT_EQ(f.lines[8 + 2 + 8].substr(57, 3), " 2 ");  // 2400 Baud Calls
}

// A call that began before midnight signs off right after the start line.
TEST(ComposeDisplayFile, CallSpanningMidnightIsLeftOut) {
    DisplayFixture f;
    compose(f, {startLine, "00:12 Signed off NORMALLY - Time Logged: 75 with 0 left", workedLogon,
                std::string(normalSignOff)});
    EXPECT_EQ(f.lines, expectedLines(f.settings, {workedLine}, f.counters, "12/21/92"));
    EXPECT_EQ(f.counters[Counter::callCount], 1);
    EXPECT_EQ(f.progress.count(), 3);
}

// A stray call of another day after today's calls, which the list leaves out, does not head
// today's bulletin: the last caller line written does.
TEST(ComposeDisplayFile, StatisticsDateFromTheLastCallerLineWritten) {
    DisplayFixture f;
    compose(f, {startLine, workedLogon, std::string(normalSignOff),
                logonLine("JANE DOE", "REGULAR", "NORFOLK, VA", "12/03/26"),
                std::string(normalSignOff), "", std::string(normalSignOff)});
    ASSERT_EQ(f.lines.size(), 8u + 1u + 14u);
    EXPECT_EQ(f.lines[9 + 1], "@0C@" + statisticsHeading("12/21/92"));
}

TEST(ComposeDisplayFile, NoLimitOnTheNumberOfLines) {
    DisplayFixture f;
    std::vector<std::string> scan{startLine};
    for (int i = 0; i < 2000; ++i) {
        scan.push_back(workedLogon);
        scan.push_back(std::string(normalSignOff));
    }
    compose(f, scan);
    EXPECT_EQ(f.lines.size(), 8u + 2000u + 14u);
    EXPECT_EQ(f.lines[8 + 1999], workedLine);
    EXPECT_EQ(f.counters[Counter::callCount], 2000);
    // The number 2000 with its padding fills columns 25 to 31, so the next label's colour code
    // still starts at column 32.
    EXPECT_EQ(f.lines[8 + 2000 + 2].substr(0, 39), "@0F@Number of Calls.:@0B@ 2000  @0F@Dro");
}

// A scan file of several of the reader's blocks: the call whose two lines stand either side of
// where the reader reads on is still joined from its own logon line, wherever that falls (a
// detail line of every length up to a call's moves it across the calls).
TEST(ComposeDisplayFile, CallsAcrossTheReadersBlocks) {
    std::vector<std::string> calls;
    for (int i = 0; i < 9000; ++i) {
        calls.push_back(logonLine("CALLER " + std::to_string(i)));
        calls.push_back(std::string(normalSignOff));
    }
    // Steps of 7 from 0 to 126 give 19 layouts, with a detail line of 1 to 127 characters ahead of
    // the same 18000 call lines.
    for (std::size_t shift = 0; shift < 130; shift += 7) {
        SCOPED_TRACE(shift);
        DisplayFixture f;
        std::vector<std::string> scan{startLine, "1" + std::string(shift, '-')};
        scan.insert(scan.end(), calls.begin(), calls.end());
        compose(f, scan);
        ASSERT_EQ(f.lines.size(), 8u + 9000u + 14u);
        for (std::size_t i = 0; i < 9000; ++i) {
            const std::string name = "CALLER " + std::to_string(i);
            // The name column is 19 wide. The longest name here, "CALLER 8999", has 11 characters,
            // so the unsigned subtraction cannot wrap. ASSERT ends the test at the first wrong
            // caller instead of reporting thousands.
            ASSERT_EQ(testing::callerColumns(f.lines[8 + i]).name,
                      name + std::string(19 - name.size(), ' '))
                << i;
        }
    }
}

// Runs the writing phase in a directory of its own.
class WriteDisplayFile : public ::testing::Test {
 protected:
    void SetUp() override {
        // The working directory belongs to the whole process and the tests use relative display
        // paths, so the old one is kept here and TearDown goes back to it before dir is destroyed.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
        dir.write("ACTSCAN.DAT", crlf({startLine, workedLogon, std::string(normalSignOff)}));
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    // The writing phase of a run whose scan wrote ACTSCAN.DAT as it stands now.
    void run() {
        f.day.scanFile = FileDescriptor(open(dir.file("ACTSCAN.DAT").c_str(), O_RDWR));
        f.day.parts = {{0, static_cast<off_t>(dir.read("ACTSCAN.DAT").size())}};
        f.counters = {};
        f.write();
    }
    std::string expected() {
        DailyCounters counted;
        counted[Counter::callCount] = 1;
        return crlf(expectedLines(f.settings, {workedLine}, counted, "12/21/92"));
    }
    int failure() {
        try {
            run();
        } catch (const RunError& e) {
            return e.code;
        }
        return 0;
    }
    mode_t modeOf(const std::string& name) {
        struct stat info {};
        stat(dir.file(name).c_str(), &info);
        return info.st_mode & 07777;
    }

    TempDir dir;
    DisplayFixture f;
    std::filesystem::path previous_;
};

TEST_F(WriteDisplayFile, WritesTheBulletinAndNothingElse) {
    // A new file's mode depends on the process umask, so it is fixed for the run: 0666 without 022
    // is 0644. It is put back before the checks.
    const mode_t mask = umask(022);
    run();
    umask(mask);
    EXPECT_EQ(dir.read("BULL.ANS"), expected());
    EXPECT_EQ(modeOf("BULL.ANS"), 0644u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTSCAN.DAT", "BULL.ANS"}));
}

TEST_F(WriteDisplayFile, ReplacesTheOldFileKeepingItsMode) {
    dir.write("BULL.ANS", "old bulletin\r\n");
    // 0640 differs from the 0644 that a new file gets under the usual umask, so it shows that the
    // mode was carried over from the old file.
    chmod(dir.file("BULL.ANS").c_str(), 0640);
    run();
    EXPECT_EQ(dir.read("BULL.ANS"), expected());
    EXPECT_EQ(modeOf("BULL.ANS"), 0640u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTSCAN.DAT", "BULL.ANS"}));
}

TEST_F(WriteDisplayFile, PathAsTheSysopWroteIt) {
    std::filesystem::create_directory(dir.file("bbs"));
    dir.write("bbs/bull.ans", "old\r\n");
    // Backslashes and upper case must lead to the existing bbs/bull.ans. The name list then shows
    // that no second directory or oddly named file was made.
    f.settings.displayFilePath = "BBS\\BULL.ANS";
    run();
    EXPECT_EQ(dir.read("bbs/bull.ans"), expected());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTSCAN.DAT", "bbs"}));
}

TEST_F(WriteDisplayFile, FailuresToCreate) {
    std::filesystem::create_directory(dir.file("ADIR"));
    struct Case {
        std::string path;
        int code;
    };
    const Case cases[] = {{"MISSING/BULL.ANS", 76}, {"", 64}, {"ADIR", 75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        f.settings.displayFilePath = c.path;
        EXPECT_EQ(failure(), c.code);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTSCAN.DAT", "ADIR"}));
        // The name list covers only the top level, so a temporary file left inside ADIR has to be
        // looked for separately.
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("ADIR")));
    }
}

// The scan file is read back through the scan's own descriptor: whatever is done to its name
// in between changes nothing in the bulletin.
TEST_F(WriteDisplayFile, ListsWhatTheScanWroteWhateverHappensToTheName) {
    f.day.scanFile = FileDescriptor(open(dir.file("ACTSCAN.DAT").c_str(), O_RDWR));
    f.day.parts = {{0, static_cast<off_t>(dir.read("ACTSCAN.DAT").size())}};
    std::filesystem::remove(dir.file("ACTSCAN.DAT"));
    dir.write("ACTSCAN.DAT",
              crlf({startLine, logonLine("FORGED CALLER"), std::string(normalSignOff)}));
    f.counters = {};
    f.write();
    EXPECT_EQ(dir.read("BULL.ANS"), expected());
}

// A temporary that a killed run left (nobody holds it any more) goes with the next bulletin.
TEST_F(WriteDisplayFile, StaleTemporaryFileIsRemoved) {
    // The name must fit what the cleanup looks for: a dot, the display file's name, another dot
    // and a six-character suffix.
    dir.write(".BULL.ANS.Ab12Cd", "left by a killed run");
    run();
    EXPECT_EQ(dir.read("BULL.ANS"), expected());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTSCAN.DAT", "BULL.ANS"}));
}

// The configuration file, the log and the scan file are never written over, by any name.
TEST_F(WriteDisplayFile, NeverOverTheRunsOwnFiles) {
    dir.write("NODE1.CFG", "the configuration\r\n");
    dir.write("NODE1.LOG", "the log\r\n");
    ASSERT_EQ(link(dir.file("NODE1.LOG").c_str(), dir.file("LOG.BBS").c_str()), 0);
    std::filesystem::create_symlink("NODE1.CFG", dir.file("CFG.BBS"));
    std::filesystem::create_directory(dir.file("SUB"));
    const auto identity = [this](const char* name) {
        struct stat info {};
        stat(dir.file(name).c_str(), &info);
        return identityOf(info);
    };
    for (const char* path : {"NODE1.CFG", "node1.cfg", "CFG.BBS", "NODE1.LOG", "SUB\\..\\NODE1.LOG",
                             "LOG.BBS", "ACTSCAN.DAT", "actscan.dat"}) {
        SCOPED_TRACE(path);
        f.node.configurationFile = identity("NODE1.CFG");
        f.node.activityLog = identity("NODE1.LOG");
        f.settings.displayFilePath = path;
        const auto before = snapshotOf(dir);
        EXPECT_EQ(failure(), error::accessDenied);
        EXPECT_EQ(snapshotOf(dir), before);
    }
}

TEST_F(WriteDisplayFile, ReadOnlyIsRefusedForRootToo) {
    dir.write("BULL.ANS", "old bulletin\r\n");
    // None of these modes has a write bit. Root can open such a file for writing anyway, and a
    // rename over it depends on the directory's permissions, so the refusal has to come from
    // looking at the mode itself.
    for (const mode_t mode : {0444, 0400, 0000}) {
        chmod(dir.file("BULL.ANS").c_str(), mode);
        EXPECT_EQ(failure(), error::accessDenied) << mode;
        EXPECT_EQ(dir.read("BULL.ANS"), "old bulletin\r\n");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTSCAN.DAT", "BULL.ANS"}));
    }
}

TEST_F(WriteDisplayFile, KeepsTheOwnerAndGroupWhereItMay) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    dir.write("BULL.ANS", "old bulletin\r\n");
    // The ids differ from root's, so they can only be right afterwards if they were copied from
    // the old file to its replacement.
    ASSERT_EQ(chown(dir.file("BULL.ANS").c_str(), 4103, 4100), 0);
    chmod(dir.file("BULL.ANS").c_str(), 0640);
    run();
    struct stat info {};
    ASSERT_EQ(stat(dir.file("BULL.ANS").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4103u);
    EXPECT_EQ(info.st_gid, 4100u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.read("BULL.ANS"), expected());
}

// A link of another user is not followed: nothing is written, and the file it names stays.
TEST_F(WriteDisplayFile, OnlyTheUsersOwnLinksAreFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make links of other users";
    dir.write("real.ans", "old\r\n");
    std::filesystem::create_symlink("real.ans", dir.file("BULL.ANS"));
    // lchown changes the link itself, whereas chown would follow it and give away real.ans.
    ASSERT_EQ(lchown(dir.file("BULL.ANS").c_str(), 4102, 4100), 0);
    EXPECT_EQ(failure(), error::accessDenied);
    EXPECT_EQ(dir.read("real.ans"), "old\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTSCAN.DAT", "BULL.ANS", "real.ans"}));
}

TEST_F(WriteDisplayFile, SymbolicLinkStaysALink) {
    dir.write("real.ans", "old\r\n");
    std::filesystem::create_symlink("real.ans", dir.file("BULL.ANS"));
    // Renaming onto BULL.ANS would replace the link with a regular file, so the replacement must
    // happen at the file the link names.
    run();
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("BULL.ANS")));
    EXPECT_EQ(dir.read("real.ans"), expected());
}

TEST_F(WriteDisplayFile, FifoIsWrittenDirectly) {
    ASSERT_EQ(mkfifo(dir.file("BULL.ANS").c_str(), 0600), 0);
    // The open for writing must not wait for a reader, or this call would never return.
    EXPECT_EQ(failure(), 68);  // nobody reads it
    // Without O_NONBLOCK this open would itself wait for a writer, and the only writer is the run
    // that follows on the same thread.
    const int reader = open(dir.file("BULL.ANS").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    run();
    std::string got(8192, '\0');
    // The run has finished, so the whole bulletin is already in the pipe and one read can fetch
    // it. This works only while the bulletin fits both the pipe and the 8192-byte buffer.
    const ssize_t n = read(reader, got.data(), got.size());
    close(reader);
    ASSERT_GT(n, 0);
    got.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(got, expected());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ACTSCAN.DAT", "BULL.ANS"}));
}

TEST_F(WriteDisplayFile, DeviceIsWrittenDirectly) {
    f.settings.displayFilePath = "/dev/null";
    run();
    // Replacing by rename would turn the device into a regular file when run as root.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    f.settings.displayFilePath = "/dev/full";
    // On Linux every write to /dev/full fails for lack of space, which makes a write error easy to
    // provoke. Other systems may not have it.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(failure(), 61);
    }
}

TEST(DisplayTarget, WithoutCommitTheOldFileStays) {
    TempDir dir;
    dir.write("BULL.ANS", "old bulletin\r\n");
    {
        // The inner scope makes the destructor run before the checks. Leaving it without commit
        // must remove the temporary file and leave the old one as it was.
        DisplayTarget target(dir.file("BULL.ANS"));
        target.writeLine("half a bulletin");
        EXPECT_EQ(dir.names().size(), 2u);  // the temporary file beside it
    }
    EXPECT_EQ(dir.read("BULL.ANS"), "old bulletin\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"BULL.ANS"});
    {
        // The same with no old file: the name must not appear at all, not even as an empty file.
        DisplayTarget target(dir.file("NEW.ANS"));
        target.writeLine("half a bulletin");
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"BULL.ANS"});
}

TEST(DisplayTarget, ReadersSeeTheOldFileUntilCommit) {
    TempDir dir;
    dir.write("BULL.ANS", "old bulletin\r\n");
    DisplayTarget target(dir.file("BULL.ANS"));
    target.writeLine("new bulletin");
    EXPECT_EQ(dir.read("BULL.ANS"), "old bulletin\r\n");
    // The checks after this run while target is still alive, so commit itself must have flushed
    // the text, switched the name and left no temporary behind. The line ending in the result
    // comes from writeLine.
    target.commit();
    EXPECT_EQ(dir.read("BULL.ANS"), "new bulletin\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"BULL.ANS"});
}

}  // namespace
}  // namespace daytally
