#include "scan/today_filter.h"

#include <gtest/gtest.h>

#include "common/run_error.h"
#include "scan_fixture.h"

namespace daytally {
namespace {

using testing::crlf;
using Lines = std::vector<std::string>;

// A clock that tells the day before for its first `late` readings, then the day itself.
class MidnightClock : public Clock {
 public:
    explicit MidnightClock(int late) : late_(late) {}
    std::string today() const override {
        return ++readings_ <= late_ ? "12-20-1992" : "12-21-1992";
    }

 private:
    int late_;
    mutable int readings_ = 0;
};

class ScanActivityLog : public testing::InTempDirectory {
 protected:
    // Scans `log` (written to node1.log) with the system date 12-21-1992.
    void scan(const std::string& log, const Clock& clock = FixedClock("12-21-1992")) {
        dir.write("node1.log", log);
        settings.activityLogPath = "NODE1.LOG";
        scanActivityLog(settings, counters, progress, console, clock);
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
        return std::string(console.screen.rowBytes(1).substr(39, 20));
    }

    NoKeys keys;
    Console console{keys};
    Settings settings;
    DailyCounters counters;
    Progress progress;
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
    expected.bulletinsRead = 2;  // not the one before the start line
    expected.filesUploaded = 1;
    expected.calls2400 = 1;
    expected.calls9600 = 1;
    EXPECT_EQ(counters, expected);
    // Every line read, and once more for the start line.
    EXPECT_EQ(progressText(), "Reading Line: 23    ");
    EXPECT_EQ(progress.progressCount, 24);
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
        // Another month with today's day comes first.
        {{"--- 11/21/92", "10:00 A", "--- 12/21/92", "10:00 B"},
         {"--- 11/21/92", "10:00 A", "10:00 B"}},
        // Five characters holding "/" whose characters 4 and 5 are today's day.
        {{"10:00 12/21 x", "ab/21", "10:00 A"}, {"ab/21", "10:00 A"}},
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
    EXPECT_EQ(console.screen.at(1, 11).byte, 196);  // phase 3 after 1..8, 1, 2, 3
}

TEST_F(ScanActivityLog, ReadsTheDateAfreshForEveryComparison) {
    scan(crlf({"A 12/21/92", "B 12/21/92", "C 12/21/92", "10:00 X"}), MidnightClock(2));
    EXPECT_EQ(scanFile(), crlf({"C 12/21/92", "10:00 X"}));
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
        settings.activityLogPath = c.path;
        int code = 0;
        try {
            scanActivityLog(settings, counters, progress, console, FixedClock("12-21-1992"));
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

TEST_F(ScanActivityLog, ReplacesTheScanFileOfAnEarlierRun) {
    dir.write("actscan.dat", "an old scan file\r\nwith two lines\r\n");
    scan(crlf({"--- 12/21/92"}));
    EXPECT_EQ(dir.names(), (Lines{"actscan.dat", "node1.log"}));
    EXPECT_EQ(dir.read("actscan.dat"), crlf({"--- 12/21/92"}));
}

}  // namespace
}  // namespace daytally
