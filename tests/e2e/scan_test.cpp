// The real program with no terminal: reading the activity log, the scan file and the lock
// that makes overlapping runs in one directory take turns.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/file.h>

#include "common/file_descriptor.h"
#include "support/e2e.h"
#include "support/fifo_wait.h"

namespace daytally::testing {
namespace {

using Lines = std::vector<std::string>;

// The order is fixed, as the program knows the five lines by position: log, BBS name, SysOp,
// display file, and Y to list local logons.
std::string configuration(const std::string& log, const std::string& display) {
    return crlf({log, "Scan Test BBS", "Sam SysOp", display, "Y"});
}

// A day of `calls` calls by `caller`, each with a few detail lines.
Lines dayOfCalls(const std::string& caller, int calls) {
    // The start line carries today's date, without which the scan finds no day to report. The
    // result has 1 + 4 * calls lines: 3 calls give 13.
    Lines log = {"------------------- " + todayLogDate()};
    for (int i = 0; i < calls; ++i) {
        log.push_back("10:00 " + caller + " [REGULAR] - SPRINGFIELD, IL at 2400 bps " +
                      todayLogDate());
        log.push_back("   Bulletin 3 read");
        log.push_back("   Entered DOOR #2");
        log.push_back("10:30 Signed off NORMALLY - Time Logged: 30 with 30 left");
    }
    return log;
}

TEST(ProgramScan, ALogThatCannotBeOpenedLeavesTheDirectoryAsFound) {
    // The status tells the failures apart: a missing file in the directory itself gives 53, a
    // missing directory 76, an empty path 64.
    const struct {
        std::string logPath;
        int status;
    } cases[] = {
        {"MISSING.LOG", 53},
        {"NODIR\\NODE1.LOG", 76},
        {"", 64},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("node1.cfg", configuration(c.logPath, "TODAY.BBS"));
        const RunResult result = runProgram(dir, {"node1.cfg"});
        EXPECT_EQ(result.status, c.status) << c.logPath;
        EXPECT_NE(result.err.find("The following error has occured!  " + std::to_string(c.status)),
                  std::string::npos)
            << result.err;
        // Comparing the whole listing rules out a scan file, a lock file and a bulletin at once.
        EXPECT_EQ(dir.names(), Lines{"node1.cfg"}) << c.logPath;
    }
}

TEST(ProgramScan, WithoutALineOfTodayFailsWith62AndAnEmptyScanFile) {
    for (const std::string& log : {std::string(), crlf({"------------------- " + otherDayLogDate(),
                                                        "10:00 X [Y] - Z at 2400 bps"})}) {
        TempDir dir;
        // The file's name is in lower case while the configuration says NODE1.LOG, so on a
        // case-sensitive file system the run must match names regardless of case to get as far as
        // 62.
        dir.write("node1.log", log);
        dir.write("node1.cfg", configuration("NODE1.LOG", "TODAY.BBS"));
        const RunResult result = runProgram(dir, {"node1.cfg"});
        EXPECT_EQ(result.status, 62);
        EXPECT_NE(result.err.find("You are missing a line from your .CFG file! Or, no records "
                                  "meeting today's date\nwere found!"),
                  std::string::npos)
            << result.err;
        // This failure comes after the scan file is made, so the file stays behind, empty; a run
        // that succeeds removes it.
        EXPECT_TRUE(dir.exists("ACTSCAN.DAT"));
        EXPECT_EQ(dir.read("ACTSCAN.DAT"), "");
    }
}

TEST(ProgramScan, TenLinesEndWithTheCountElevenAndNoScanFile) {
    TempDir dir;
    // The start line and details 1 to 9 make ten lines; the start line counts once more, hence 11.
    Lines log = {"------------------- " + todayLogDate()};
    for (int i = 1; i < 10; ++i)
        log.push_back("   detail " + std::to_string(i));
    dir.write("node1.log", crlf(log));
    dir.write("node1.cfg", configuration("NODE1.LOG", "TODAY.BBS"));
    // A scan file left by an earlier run must neither stop this one nor outlive it.
    dir.write("ACTSCAN.DAT", "from a failed run\r\n");
    const RunResult result = runProgram(dir, {"node1.cfg"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream rows(result.out);
    std::string first;
    std::getline(rows, first);
    // Keeps the subtraction below from wrapping round on a short line, which would make substr
    // throw. "Reading Line: 11" is 16 characters long.
    ASSERT_GE(first.size(), 39U);
    EXPECT_EQ(first.substr(first.size() - 16), "Reading Line: 11");
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
}

// A run started while another process holds the directory's lock waits for it: the holder
// keeps a directory in the scan file's place until the run sleeps between its tries and just
// before it lets go, so a run that did not wait could not make its scan file.
TEST(ProgramScan, WaitsWhileAnotherRunHoldsTheDirectory) {
    TempDir dir;
    dir.write("node1.cfg", configuration("NODE1.LOG", "TODAY.BBS"));
    dir.write("node1.log", crlf(dayOfCalls("LATE CALLER", 3)));
    // O_EXCL makes sure the lock file is new. O_CLOEXEC keeps the descriptor out of the program
    // started below: an inherited copy would hold the lock even after holder.reset().
    FileDescriptor holder(
        open(dir.file("ACTSCAN.LCK").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_TRUE(holder.open());
    // The zeroed fields matter: start and length 0 lock the whole file, and l_pid must be 0 for an
    // F_OFD_SETLK lock.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    ASSERT_EQ(fcntl(holder.get(), F_OFD_SETLK, &lock), 0);
    ASSERT_EQ(mkdir(dir.file("ACTSCAN.DAT").c_str(), 0700), 0);
    Child run(dir.path, {"node1.cfg"});
    // Ends on either outcome, so a run that failed to wait is noticed as soon as it exits; the
    // next line tells the two apart.
    ASSERT_TRUE(waitUntil([&] { return run.ended() || sleepsBetweenTries(run.pid()); }));
    ASSERT_FALSE(run.ended()) << "the run did not wait: " << run.wait().status;
    // The directory has to go first: once the lock file's name is gone or the lock is released,
    // the run may go on, and would find a directory where it must create its scan file.
    ASSERT_EQ(rmdir(dir.file("ACTSCAN.DAT").c_str()), 0);
    ASSERT_EQ(unlink(dir.file("ACTSCAN.LCK").c_str()), 0);
    holder.reset();
    const RunResult result = run.wait();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(dir.read("TODAY.BBS").find("LATE CALLER"), std::string::npos);
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
    EXPECT_FALSE(dir.exists("ACTSCAN.LCK"));
}

// Two nodes started together in one directory: each bulletin holds its own callers only.
TEST(ProgramScan, OverlappingRunsInOneDirectoryKeepTheirOwnCallers) {
    TempDir dir;
    // 5000 calls make 20001 lines in each log. Nothing forces the runs to overlap; long ones only
    // make it likelier.
    dir.write("node1.log", crlf(dayOfCalls("FIRST NODE CALLER", 5000)));
    dir.write("node2.log", crlf(dayOfCalls("SECOND NODE CALLER", 5000)));
    dir.write("node1.cfg", configuration("NODE1.LOG", "NODE1.BBS"));
    dir.write("node2.cfg", configuration("NODE2.LOG", "NODE2.BBS"));
    for (int round = 0; round < 3; ++round) {
        // Both runs start before either is waited for, otherwise they would simply follow one
        // another.
        Child first(dir.path, {"node1.cfg"});
        Child second(dir.path, {"node2.cfg"});
        EXPECT_EQ(first.wait().status, 0);
        EXPECT_EQ(second.wait().status, 0);
        const std::string one = dir.read("NODE1.BBS");
        const std::string two = dir.read("NODE2.BBS");
        // Neither caller's name contains the other, so finding one in the wrong bulletin can only
        // mean that the runs mixed their scans.
        EXPECT_NE(one.find("FIRST NODE CALLER"), std::string::npos);
        EXPECT_EQ(one.find("SECOND NODE CALLER"), std::string::npos);
        EXPECT_NE(two.find("SECOND NODE CALLER"), std::string::npos);
        EXPECT_EQ(two.find("FIRST NODE CALLER"), std::string::npos);
        EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
    }
}

}  // namespace
}  // namespace daytally::testing
