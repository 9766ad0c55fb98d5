#include "scan/today_filter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/asked_day.h"
#include "common/run_error.h"
#include "common/text.h"
#include "scan/line_kinds.h"
#include "scan/scan_file.h"
#include "scan_fixture.h"
#include "support/midnight_clock.h"
#include "support/run_fixture.h"

namespace daytally {
namespace {

using testing::crlf;
using Lines = std::vector<std::string>;

using testing::MidnightClock;

class ScanActivityLog : public testing::InTempDirectory {
 protected:
    // Scans `log` (written to node1.log) with the system date 12-21-1992.
    void scan(const std::string& log) {
        dir.write("node1.log", log);
        fresh = std::make_unique<testing::RunFixture>(*date);
        fresh->node.settings.activityLogPath = "NODE1.LOG";
        fresh->asked = day;
        fresh->scan();
    }
    int failureCode(const std::string& log) {
        try {
            scan(log);
        } catch (const RunError& e) {
            return e.code;
        }
        return 0;
    }
    std::string scanFile() const { return dir.read("ACTSCAN.DAT"); }
    std::string progressText() const {
        return std::string(fresh->console.screen.rowBytes(1).substr(39, 20));
    }
    testing::RunFixture& run() { return *fresh; }

    const Clock* date = &testing::RunFixture::fixedDate;
    std::optional<AskedDay> day;  // --day, for the scans that ask for one
    std::unique_ptr<testing::RunFixture> fresh = std::make_unique<testing::RunFixture>();
};

const Lines dayLog = {
    "Activity log of node 1",
    "------------------- 12/20/92",
    "09:00 READY for calls",
    "09:10 OLD CALLER [REGULAR] - OLDTOWN at 2400 bps 12/20/92",
    "   Bulletin 1 read",
    "09:30 Signed off NORMALLY - Time Logged: 20 with 40 left",
    "------------------- 12/21/92",
    "08:00 READY for calls",
    "08:01 EVENT 2 done",
    "08:02 BBS started",
    "08:03 * note",
    "08:04  READY at column 8",
    "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92",
    "   Bulletin 3 read",
    "",
    "   FILE.ZIP UPLOADED",
    "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left",
    "----- 12/22/92",
    "00:05 NEXT DAY [REGULAR] - TOWN at 9600 bps 12/22/92",
    "   Bulletin 4 read",
    "00:09 Off by DROPPING CARRIER",
    "1",
};

TEST_F(ScanActivityLog, CopiesTodaysTimeStampedLinesAndCountsFromTheStartLineOn) {
    scan(crlf(dayLog));
    EXPECT_EQ(scanFile(),
              crlf({
                  "------------------- 12/21/92",
                  "08:04  READY at column 8",
                  "14:02 JOHN Q PUBLIC [REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92",
                  "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left",
                  "00:05 NEXT DAY [REGULAR] - TOWN at 9600 bps 12/22/92",
                  "00:09 Off by DROPPING CARRIER",
                  "1",
              }));
    DailyCounters expected;
    expected[Counter::bulletinsRead] = 2;  // not the one before the start line
    expected[Counter::filesUploaded] = 1;
    expected[Counter::calls2400] = 1;
    expected[Counter::calls9600] = 1;
    EXPECT_EQ(run().day.counters, expected);
    // Every line read, and once more for the start line.
    EXPECT_EQ(progressText(), "Reading Line: 23    ");
    EXPECT_EQ(run().progress.count(), 24);
}

TEST_F(ScanActivityLog, CopiesLinesExactlyAsRead) {
    // Blanks at the end stay; a line that ended at an LF alone is written with CR LF.
    const std::string odd = "14:02 TAB\tAND \xB3\xC4 BYTES  ";
    scan("--- 12/21/92\r\n" + odd + "\n15:00 CR ALONE\r16:00 NO LINE END");
    EXPECT_EQ(scanFile(), crlf({"--- 12/21/92", odd, "15:00 CR ALONE", "16:00 NO LINE END"}));
}

TEST_F(ScanActivityLog, EndsAtAnEndOfFileMark) {
    scan(
        "--- 12/21/92\r\n14:00 A\r\n14:01 B\x1A"
        "14:02 C\r\n14:03 D\r\n");
    EXPECT_EQ(scanFile(), crlf({"--- 12/21/92", "14:00 A", "14:01 B"}));
    EXPECT_EQ(progressText(), "Reading Line: 4     ");
}

TEST_F(ScanActivityLog, StartsAtTheFirstDatedLineOfTodaysDay) {
    const struct {
        Lines log;
        Lines scanned;
    } cases[] = {
        // The only line of today at the very end.
        {{"--- 12/19/92", "10:00 A", "--- 12/20/92", "10:00 B", "--- 12/21/92"}, {"--- 12/21/92"}},
        // Last month's day of the same number comes first: a log not rotated every month.
        {{"--- 11/21/92", "10:00 A", "--- 12/21/92", "10:00 B"}, {"--- 12/21/92", "10:00 B"}},
        // Today's month and day in another year: a clock set back whole years.
        {{"--- 12/20/92", "10:00 A", "--- 12/21/72", "10:00 B"}, {"--- 12/21/72", "10:00 B"}},
        // Five characters holding "/" whose month and day are today's.
        {{"10:00 12/21 x", "ab/21", "12/21", "10:00 A"}, {"12/21", "10:00 A"}},
        // Four characters cannot match; today's day without "/" is no dated line.
        {{"b/21", "12-21-92", "x 12/21/92", "10:00 A"}, {"x 12/21/92", "10:00 A"}},
        // A logon line holding today's date is a dated line too.
        {{"10:00 A [X] - B at 2400 bps 12/21/92", "10:30 Signed off NORMALLY"},
         {"10:00 A [X] - B at 2400 bps 12/21/92", "10:30 Signed off NORMALLY"}},
    };
    for (const auto& c : cases) {
        scan(crlf(c.log));
        EXPECT_EQ(scanFile(), crlf(c.scanned)) << c.log.front();
    }
}

TEST_F(ScanActivityLog, EndsTenLinesWithTheCountEleven) {
    Lines log = {"------------------- 12/21/92"};
    for (int i = 1; i < 10; ++i)
        log.push_back("10:0" + std::to_string(i) + " line");
    scan(crlf(log));
    EXPECT_EQ(progressText(), "Reading Line: 11    ");
    EXPECT_EQ(fresh->console.screen.at(1, 11).byte, 196);  // phase 3 after 1..8, 1, 2, 3
}

// The date is read once as the scan begins: a run that goes past midnight keeps to its day.
TEST_F(ScanActivityLog, ReadsTheDateOnceAsTheScanBegins) {
    const MidnightClock midnight("12-20-1992", "12-21-1992");
    date = &midnight;
    scan(crlf({"A 12/21/92", "B 12/20/92", "C 12/21/92", "10:00 X"}));
    EXPECT_EQ(scanFile(), crlf({"B 12/20/92", "10:00 X"}));
    EXPECT_EQ(run().day.today, "12-20-1992");
    EXPECT_EQ(midnight.readings(), 1);
}

// A log kept for years holds today's day of every year. A time-stamped line dated two days or
// more after the start line shows it was an earlier year's: what was copied and counted is
// dropped, and the start line is sought again from the next line by the same rule.
TEST_F(ScanActivityLog, StartsOverWhereALaterLineShowsAnEarlierYear) {
    const struct {
        const char* what;
        Lines log;
        Lines scanned;
        long long bulletins;  // "Bulletin" counted
        int lastCount;        // the last count shown: lines read, and one per start line written
    } cases[] = {
        {"a year ago, then this year",
         {"--- 12/21/91", "10:00 OLD [X] - A at 2400 bps 12/21/91", "   Bulletin 1 read",
          "10:30 Signed off NORMALLY", "10:00 LATER [X] - A at 2400 bps 12/23/91",
          "   Bulletin 2 read", "--- 12/21/92", "   Bulletin 3 read",
          "11:00 NEW [X] - A at 2400 bps 12/21/92", "11:30 Signed off NORMALLY"},
         {"--- 12/21/92", "11:00 NEW [X] - A at 2400 bps 12/21/92", "11:30 Signed off NORMALLY"},
         1,
         12},
        {"two earlier years",
         {"--- 12/21/90", "10:00 A [X] - A at 2400 bps 12/24/90", "--- 12/21/91",
          "10:00 B [X] - A at 2400 bps 06/01/92", "--- 12/21/92", "10:00 C"},
         {"--- 12/21/92", "10:00 C"},
         0,
         9},
        {"the line after shows it: searched from the next line",
         {"--- 12/21/91", "10:00 Z 01/05/92", "Again 12/21/91", "10:00 D"},
         {"Again 12/21/91", "10:00 D"},
         0,
         6},
        {"a day that runs into the next keeps today's rule",
         {"--- 12/21/92", "23:59 Bulletin 12/21/92", "00:05 A [X] - A at 2400 bps 12/22/92"},
         {"--- 12/21/92", "23:59 Bulletin 12/21/92", "00:05 A [X] - A at 2400 bps 12/22/92"},
         1,
         4},
        {"a date later in a line that does not begin with a digit",
         {"--- 12/21/91", "   Read the news of 01/05/92", "10:00 E"},
         {"--- 12/21/91", "10:00 E"},
         0,
         4},
        {"an earlier date",
         {"--- 12/21/92", "10:00 F [X] - A at 2400 bps 12/01/92"},
         {"--- 12/21/92", "10:00 F [X] - A at 2400 bps 12/01/92"},
         0,
         3},
        {"a start line whose date is no real date",
         {"12/21", "10:00 G [X] - A at 2400 bps 01/05/93"},
         {"12/21", "10:00 G [X] - A at 2400 bps 01/05/93"},
         0,
         3},
        {"a BBS event naming a later date keeps today",
         {"--- 12/21/92", "11:00 EVENT #2 - next backup scheduled 12/28/92",
          "11:05 * mail due 01/04/93", "10:00 A [X] - A at 2400 bps 12/21/92"},
         {"--- 12/21/92", "10:00 A [X] - A at 2400 bps 12/21/92"},
         0,
         5},
        {"this year's heading straight after last year's part is the start line",
         {"--- 12/21/91", "10:00 OLD [X] - A at 2400 bps 12/21/91", "   Bulletin 1 read",
          "--- 12/21/92", "11:00 NEW [X] - A at 2400 bps 12/21/92"},
         {"--- 12/21/92", "11:00 NEW [X] - A at 2400 bps 12/21/92"},
         0,
         7},
        {"this year's first call straight after last year's part is the start line",
         {"--- 12/21/91", "10:00 OLD [X] - A at 2400 bps 12/21/91", "   Bulletin 1 read",
          "11:00 NEW [X] - A at 2400 bps 12/21/92", "   Bulletin 2 read",
          "11:30 Signed off NORMALLY"},
         {"11:00 NEW [X] - A at 2400 bps 12/21/92", "11:30 Signed off NORMALLY"},
         1,
         8},
        {"a later heading of another day: searched from the next line",
         {"--- 12/21/91", "   Bulletin 1 read", "Sunday 12/25/91", "   Bulletin 2 read",
          "--- 12/21/92", "10:00 A"},
         {"--- 12/21/92", "10:00 A"},
         0,
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scan(crlf(c.log));
        EXPECT_EQ(scanFile(), crlf(c.scanned));
        DailyCounters expected;
        expected[Counter::bulletinsRead] = c.bulletins;
        expected[Counter::calls2400] = std::ranges::count_if(
            c.scanned, [](const std::string& line) { return line.find("2400 bps") != line.npos; });
        EXPECT_EQ(run().day.counters, expected);
        EXPECT_EQ(run().progress.count(), c.lastCount + 1);
    }
}

// The part of a day asked for: from the first dated line of exactly that day, up to the first
// call's line or day's heading of a later day; a call still open at a heading takes its sign-off
// from the lines after it. Nothing else after the end is read or counted.
TEST_F(ScanActivityLog, CopiesTheWholeDayAskedFor) {
    const struct {
        const char* what;
        Lines log;
        Lines scanned;
        long long bulletins;
        int lastCount;
    } cases[] = {
        {"a call open at the next day's heading signs off after it",
         {"--- 12/20/92", "23:50 A [X] - T at 2400 bps 12/20/92", "   Bulletin 1 read",
          "--- 12/21/92", "   Bulletin 2 read", "00:00 BBS EVENT done", "00:10 Signed off NORMALLY",
          "00:20 B [X] - T at 2400 bps 12/21/92", "00:30 Signed off NORMALLY"},
         {"--- 12/20/92", "23:50 A [X] - T at 2400 bps 12/20/92", "00:10 Signed off NORMALLY"},
         1,
         8},
        {"a closed call at the heading: nothing after it",
         {"--- 12/20/92", "10:00 A [X] - T at 2400 bps 12/20/92", "10:20 Signed off NORMALLY",
          "--- 12/21/92", "00:10 Signed off NORMALLY"},
         {"--- 12/20/92", "10:00 A [X] - T at 2400 bps 12/20/92", "10:20 Signed off NORMALLY"},
         0,
         5},
        {"the first call's line after the heading is no sign-off",
         {"--- 12/20/92", "23:50 A [X] - T at 2400 bps 12/20/92", "--- 12/21/92",
          "00:05 B [X] - T at 2400 bps 12/21/92", "00:10 Signed off NORMALLY"},
         {"--- 12/20/92", "23:50 A [X] - T at 2400 bps 12/20/92"},
         0,
         5},
        {"a later day's call ends it, an open call with it",
         {"--- 12/20/92", "23:50 A [X] - T at 2400 bps 12/20/92",
          "00:05 B [X] - T at 2400 bps 12/21/92", "00:10 Signed off NORMALLY"},
         {"--- 12/20/92", "23:50 A [X] - T at 2400 bps 12/20/92"},
         0,
         4},
        {"the log ends while the sign-off is sought",
         {"--- 12/20/92", "23:50 A [X] - T at 2400 bps 12/20/92", "   Bulletin 1 read",
          "--- 12/21/92", "   Bulletin 2 read"},
         {"--- 12/20/92", "23:50 A [X] - T at 2400 bps 12/20/92"},
         1,
         6},
        {"the same day of another year is no start line",
         {"--- 12/20/91", "10:00 OLD [X] - T at 2400 bps 12/20/91", "--- 12/20/92",
          "10:00 A [X] - T at 2400 bps 12/20/92"},
         {"--- 12/20/92", "10:00 A [X] - T at 2400 bps 12/20/92"},
         0,
         5},
        {"the BBS's lines and detail lines naming later dates do not end it",
         {"--- 12/20/92", "11:00 EVENT backup 12/30/92", "   Bulletin read 12/25/92",
          "12:00 A [X] - T at 2400 bps 12/20/92"},
         {"--- 12/20/92", "12:00 A [X] - T at 2400 bps 12/20/92"},
         1,
         5},
        {"the day of a later year ends it",
         {"--- 12/20/92", "10:00 A [X] - T at 2400 bps 12/20/92", "--- 12/20/93",
          "10:00 B [X] - T at 2400 bps 12/20/93", "10:10 Signed off NORMALLY"},
         {"--- 12/20/92", "10:00 A [X] - T at 2400 bps 12/20/92"},
         0,
         5},
    };
    for (const auto& asked :
         {*parseDay("yesterday"), *parseDay("12/20/92"), *parseDay("1992-12-20")}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            day = asked;
            scan(crlf(c.log));
            EXPECT_EQ(run().day.today, "12-20-1992");
            EXPECT_EQ(scanFile(), crlf(c.scanned));
            DailyCounters expected;
            expected[Counter::bulletinsRead] = c.bulletins;
            expected[Counter::calls2400] = std::ranges::count_if(
                c.scanned,
                [](const std::string& line) { return line.find("2400 bps") != line.npos; });
            EXPECT_EQ(run().day.counters, expected);
            EXPECT_EQ(run().progress.count(), c.lastCount + 1);
        }
    }
    // A day the log does not hold.
    day = parseDay("12/19/92");
    EXPECT_EQ(failureCode(crlf(cases[0].log)), error::readPastEnd);
    EXPECT_EQ(scanFile(), "");
}

// Today's day of an earlier year and nothing of today: no start line, as in a log without today.
TEST_F(ScanActivityLog, AnEarlierYearOnlyFailsWith62AndLeavesAnEmptyScanFile) {
    EXPECT_EQ(failureCode(crlf({"--- 12/21/91", "10:00 A [X] - A at 2400 bps 12/21/91",
                                "10:00 B [X] - A at 2400 bps 12/23/91", "   Bulletin"})),
              error::readPastEnd);
    EXPECT_EQ(scanFile(), "");
}

TEST_F(ScanActivityLog, WithoutAStartLineFailsWith62AndLeavesAnEmptyScanFile) {
    for (const std::string& log :
         {std::string(), crlf({"--- 12/20/92", "10:00 A"}), std::string("\x1A--- 12/21/92\r\n")}) {
        dir.write("ACTSCAN.DAT", "left over from an earlier run\r\n");
        EXPECT_EQ(failureCode(log), error::readPastEnd);
        EXPECT_TRUE(dir.exists("ACTSCAN.DAT"));
        EXPECT_EQ(scanFile(), "");
    }
}

// A scan that fails leaves the progress as a step for every line read would have drawn it, more
// lines than are drawn at a time.
TEST_F(ScanActivityLog, AFailedScanShowsEveryLineItRead) {
    Lines other;
    for (int i = 0; i < 300; ++i)
        other.push_back("10:00 line " + std::to_string(i) + " 12/20/92");
    for (const std::string& end : {std::string(), std::string("\x1A--- 12/21/92\r\n")}) {
        EXPECT_EQ(failureCode(crlf(other) + end), error::readPastEnd);
        EXPECT_EQ(progressText(), "Reading Line: 300   ");
    }
}

TEST_F(ScanActivityLog, ALogThatCannotBeOpenedCreatesNoScanFile) {
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {"MISSING.LOG", error::fileNotFound},
        {"NODIR\\NODE1.LOG", error::pathNotFound},
        {"", error::badFileName},
    };
    for (const auto& c : cases) {
        run().node.settings.activityLogPath = c.path;
        int code = 0;
        try {
            fresh->scan();
        } catch (const RunError& e) {
            code = e.code;
        }
        EXPECT_EQ(code, c.code) << c.path;
        EXPECT_TRUE(dir.names().empty());
    }
}

TEST_F(ScanActivityLog, AScanFileThatCannotBeCreatedFailsWithItsCode) {
    std::filesystem::create_directory(dir.file("ACTSCAN.DAT"));
    EXPECT_EQ(failureCode(crlf({"--- 12/21/92"})), error::accessDenied);
}

// Every earlier scan file goes by name, whatever its letter case, and a new one is made.
TEST_F(ScanActivityLog, ReplacesTheScanFileOfAnEarlierRun) {
    dir.write("actscan.dat", "an old scan file\r\nwith two lines\r\n");
    dir.write("ACTSCAN.DAT", "another\r\n");
    scan(crlf({"--- 12/21/92"}));
    EXPECT_EQ(dir.names(), (Lines{"ACTSCAN.DAT", "ACTSCAN.LCK", "node1.log"}));
    EXPECT_EQ(scanFile(), crlf({"--- 12/21/92"}));
}

// Whatever was planted under the scan file's name goes by name; nothing it points at is
// touched, and the new scan file is a plain file with the log's permission bits.
TEST_F(ScanActivityLog, NeverWritesThroughWhatStandsUnderTheScanFilesName) {
    testing::TempDir outside;
    const std::string secret = outside.file("secret.txt");
    const struct {
        const char* what;
        std::function<void()> plant;
    } cases[] = {
        {"a link to a file elsewhere",
         [&] { std::filesystem::create_symlink(secret, dir.file("ACTSCAN.DAT")); }},
        {"a dangling link in lower case",
         [&] {
             std::filesystem::remove(secret);
             std::filesystem::create_symlink(secret, dir.file("actscan.dat"));
         }},
        {"a hard link to the log",
         [&] { link(dir.file("node1.log").c_str(), dir.file("ACTSCAN.DAT").c_str()); }},
        {"a FIFO nobody reads", [&] { mkfifo(dir.file("ACTSCAN.DAT").c_str(), 0600); }},
    };
    const std::string log = crlf({"--- 12/21/92", "10:00 A"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outside.write("secret.txt", "keep me\r\n");
        dir.write("node1.log", log);
        chmod(dir.file("node1.log").c_str(), 0640);
        c.plant();
        scan(log);
        EXPECT_EQ(dir.names(), (Lines{"ACTSCAN.DAT", "ACTSCAN.LCK", "node1.log"}));
        EXPECT_FALSE(std::filesystem::is_symlink(dir.file("ACTSCAN.DAT")));
        EXPECT_EQ(scanFile(), log);
        EXPECT_EQ(dir.read("node1.log"), log);
        EXPECT_EQ(std::filesystem::status(dir.file("ACTSCAN.DAT")).permissions(),
                  std::filesystem::perms(0640));
        if (std::string(c.what) != "a dangling link in lower case") {
            EXPECT_EQ(outside.read("secret.txt"), "keep me\r\n");
        } else {
            EXPECT_FALSE(std::filesystem::exists(secret));
        }
        run().day.scanFile.reset();
        std::filesystem::remove(dir.file("ACTSCAN.DAT"));
    }
}

// A log or a configuration file that is ACTSCAN.DAT (by any name that leads there) would be
// removed to make the scan file: the scan fails with 75 first and removes nothing.
TEST_F(ScanActivityLog, NeverRemovesItsOwnInputs) {
    const std::string log = crlf({"--- 12/21/92", "10:00 A"});
    const struct {
        const char* what;
        std::string logPath, configurationPath;
    } cases[] = {
        {"the log", "ACTSCAN.DAT", ""},
        {"the log in lower case", "actscan.dat", ""},
        {"the log through a link", "LOG.LNK", ""},
        {"the configuration file", "NODE1.LOG", "ACTSCAN.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("NODE1.LOG", log);
        dir.write("ACTSCAN.DAT", log);
        std::filesystem::create_symlink("ACTSCAN.DAT", dir.file("LOG.LNK"));
        fresh = std::make_unique<testing::RunFixture>();
        run().node.settings.activityLogPath = c.logPath;
        run().node.configurationPath = c.configurationPath;
        try {
            fresh->scan();
            ADD_FAILURE() << "the scan ran";
        } catch (const RunError& e) {
            EXPECT_EQ(e.code, error::accessDenied);
        }
        EXPECT_EQ(dir.names(), (Lines{"ACTSCAN.DAT", "LOG.LNK", "NODE1.LOG"}));
        EXPECT_EQ(scanFile(), log);
        std::filesystem::remove(dir.file("LOG.LNK"));
    }
}

// The last name of a file to keep is never removed, whatever it is called; another name of it
// may go.
TEST_F(ScanActivityLog, NeverRemovesTheLastNameOfAFileToKeep) {
    dir.write("ACTSCAN.DAT", "kept\r\n");
    struct stat info {};
    ASSERT_EQ(stat(dir.file("ACTSCAN.DAT").c_str(), &info), 0);
    const FileIdentity keep[] = {identityOf(info)};
    EXPECT_THROW(createScanFile(0600, keep), RunError);
    EXPECT_EQ(dir.read("ACTSCAN.DAT"), "kept\r\n");
    ASSERT_EQ(link(dir.file("ACTSCAN.DAT").c_str(), dir.file("NODE1.LOG").c_str()), 0);
    EXPECT_TRUE(createScanFile(0600, keep).open());
    EXPECT_EQ(dir.read("NODE1.LOG"), "kept\r\n");
    EXPECT_EQ(dir.read("ACTSCAN.DAT"), "");
}

// The log path as the configuration file wrote it comes first, then upper-cased.
TEST_F(ScanActivityLog, OpensTheLogByItsNameAsWritten) {
    dir.write("x-\xC3\xA4.log", crlf({"--- 12/21/92", "10:00 FORGED"}));
    dir.write("x-\xC3\xA5.log", crlf({"--- 12/21/92", "10:00 REAL"}));
    run().node.settings.activityLogPathAsWritten = "x-\xC3\xA5.log";
    run().node.settings.activityLogPath = upperCaseText("x-\xC3\xA5.log");
    fresh->scan();
    EXPECT_EQ(scanFile(), crlf({"--- 12/21/92", "10:00 REAL"}));
}

}  // namespace
}  // namespace daytally
