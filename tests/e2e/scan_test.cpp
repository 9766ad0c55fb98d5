// The real program with no terminal: reading the activity log, the scan file and the lock
// that makes overlapping runs in one directory take turns.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/e2e.h"

namespace daytally::testing {
namespace {

using Lines = std::vector<std::string>;

std::string configuration(const std::string& log, const std::string& display) {
    return crlf({log, "Scan Test BBS", "Sam SysOp", display, "Y"});
}

// A started program, with its own output files so that several can run at once.
struct Started {
    pid_t pid = -1;
    std::string out;
};

Started start(const TempDir& dir, const std::vector<std::string>& words, const std::string& tag) {
    Started started;
    started.out = dir.file(".out-" + tag);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path.c_str());
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (auto& w : copy)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    if (posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        started.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

int finish(const Started& started) {
    int status = 0;
    if (started.pid < 0 || waitpid(started.pid, &status, 0) != started.pid) return -1;
    std::filesystem::remove(started.out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A day of `calls` calls by `caller`, each with a few detail lines.
Lines dayOfCalls(const std::string& caller, int calls) {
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
        EXPECT_EQ(dir.names(), Lines{"node1.cfg"}) << c.logPath;
    }
}

TEST(ProgramScan, WithoutALineOfTodayFailsWith62AndAnEmptyScanFile) {
    for (const std::string& log : {std::string(), crlf({"------------------- " + otherDayLogDate(),
                                                        "10:00 X [Y] - Z at 2400 bps"})}) {
        TempDir dir;
        dir.write("node1.log", log);
        dir.write("node1.cfg", configuration("NODE1.LOG", "TODAY.BBS"));
        const RunResult result = runProgram(dir, {"node1.cfg"});
        EXPECT_EQ(result.status, 62);
        EXPECT_NE(result.err.find("You are missing a line from your .CFG file! Or, no records "
                                  "meeting today's date\nwere found!"),
                  std::string::npos)
            << result.err;
        EXPECT_TRUE(dir.exists("ACTSCAN.DAT"));
        EXPECT_EQ(dir.read("ACTSCAN.DAT"), "");
    }
}

TEST(ProgramScan, TenLinesEndWithTheCountElevenAndNoScanFile) {
    TempDir dir;
    Lines log = {"------------------- " + todayLogDate()};
    for (int i = 1; i < 10; ++i)
        log.push_back("   detail " + std::to_string(i));
    dir.write("node1.log", crlf(log));
    dir.write("node1.cfg", configuration("NODE1.LOG", "TODAY.BBS"));
    dir.write("ACTSCAN.DAT", "from a failed run\r\n");
    const RunResult result = runProgram(dir, {"node1.cfg"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream rows(result.out);
    std::string first;
    std::getline(rows, first);
    ASSERT_GE(first.size(), 39U);
    EXPECT_EQ(first.substr(first.size() - 16), "Reading Line: 11");
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
}

// A run started while another process holds the directory's lock waits for it: the holder
// keeps a directory in the scan file's place until just before it lets go, so a run that did
// not wait could not make its scan file.
TEST(ProgramScan, WaitsWhileAnotherRunHoldsTheDirectory) {
    TempDir dir;
    dir.write("node1.cfg", configuration("NODE1.LOG", "TODAY.BBS"));
    dir.write("node1.log", crlf(dayOfCalls("LATE CALLER", 3)));
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = open(dir.file("ACTSCAN.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        if (fd < 0 || fcntl(fd, F_OFD_SETLKW, &lock) != 0) _exit(1);
        if (mkdir(dir.file("ACTSCAN.DAT").c_str(), 0700) != 0) _exit(1);
        close(open(dir.file("held").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        rmdir(dir.file("ACTSCAN.DAT").c_str());
        unlink(dir.file("ACTSCAN.LCK").c_str());
        _exit(0);
    }
    ASSERT_GE(holder, 0);
    for (int i = 0; i < 1000 && !dir.exists("held"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(dir.exists("held"));
    const RunResult result = runProgram(dir, {"node1.cfg"});
    int status = 0;
    EXPECT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(dir.read("TODAY.BBS").find("LATE CALLER"), std::string::npos);
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
    EXPECT_FALSE(dir.exists("ACTSCAN.LCK"));
}

// Two nodes started together in one directory: each bulletin holds its own callers only.
TEST(ProgramScan, OverlappingRunsInOneDirectoryKeepTheirOwnCallers) {
    TempDir dir;
    dir.write("node1.log", crlf(dayOfCalls("FIRST NODE CALLER", 5000)));
    dir.write("node2.log", crlf(dayOfCalls("SECOND NODE CALLER", 5000)));
    dir.write("node1.cfg", configuration("NODE1.LOG", "NODE1.BBS"));
    dir.write("node2.cfg", configuration("NODE2.LOG", "NODE2.BBS"));
    for (int round = 0; round < 3; ++round) {
        const Started first = start(dir, {DAYTALLY_BIN, "node1.cfg"}, "1");
        const Started second = start(dir, {DAYTALLY_BIN, "node2.cfg"}, "2");
        EXPECT_EQ(finish(first), 0);
        EXPECT_EQ(finish(second), 0);
        const std::string one = dir.read("NODE1.BBS");
        const std::string two = dir.read("NODE2.BBS");
        EXPECT_NE(one.find("FIRST NODE CALLER"), std::string::npos);
        EXPECT_EQ(one.find("SECOND NODE CALLER"), std::string::npos);
        EXPECT_NE(two.find("SECOND NODE CALLER"), std::string::npos);
        EXPECT_EQ(two.find("FIRST NODE CALLER"), std::string::npos);
        EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
    }
}

}  // namespace
}  // namespace daytally::testing
