#include "scan/scan_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "common/run_error.h"
#include "scan_fixture.h"

namespace daytally {
namespace {

using namespace std::chrono_literals;
using ScanLockTest = testing::InTempDirectory;

NoKeys keys;
Console console(keys);

int lockCode(std::chrono::milliseconds wait, LockCalls calls = systemLockCalls()) {
    try {
        const ScanLock lock(console, wait, calls);
    } catch (const RunError& e) {
        return e.code;
    }
    return 0;
}

// A file system that refuses flock, as some network file systems do; and one that refuses
// record locks as well.
int refuse(int, int) {
    errno = ENOLCK;
    return -1;
}
int refuseRecord(int, int, struct flock*) {
    errno = ENOLCK;
    return -1;
}
const LockCalls noFlock{refuse, systemLockCalls().record};
const LockCalls noLocks{refuse, refuseRecord};

// Another process that holds the turn by a record lock until it is told to let go; record
// locks do not exclude one another within one process.
class RecordLockHolder {
 public:
    RecordLockHolder() {
        int taken[2], letGo[2];
        if (pipe(taken) != 0 || pipe(letGo) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(taken[0]);
            close(letGo[1]);
            char byte = 0;
            bool ended = false;
            try {
                const ScanLock lock(console, 0ms, noFlock);
                byte = 1;
                // The parent lets go by closing its end: the read sees the end of the pipe.
                ended = write(taken[1], &byte, 1) == 1 && read(letGo[0], &byte, 1) == 0;
            } catch (const RunError&) {
                ended = write(taken[1], &byte, 1) == 1;
            }
            _exit(ended ? 0 : 2);
        }
        char byte = 0;
        held = read(taken[0], &byte, 1) == 1 && byte == 1;
        letGo_ = letGo[1];
        close(taken[0]);
        close(taken[1]);
        close(letGo[0]);
    }
    ~RecordLockHolder() { letGo(); }
    // Lets go of the turn and ends; true when it ended well.
    bool letGo() {
        if (pid_ <= 0) return false;
        close(letGo_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    bool held = false;

 private:
    pid_t pid_ = -1;
    int letGo_ = -1;
};

TEST_F(ScanLockTest, ASecondRunGivesUpWith75WhileTheFirstHoldsTheLock) {
    std::optional<ScanLock> first;
    first.emplace(console);
    EXPECT_EQ(lockCode(0ms), error::accessDenied);
    EXPECT_EQ(lockCode(120ms), error::accessDenied);
    first.reset();
    EXPECT_EQ(lockCode(0ms), 0);
}

TEST_F(ScanLockTest, LeavesTheDirectoryAsItFoundIt) {
    {
        const ScanLock lock(console);
        EXPECT_TRUE(dir.names().empty());
    }
    EXPECT_TRUE(dir.names().empty());
}

TEST_F(ScanLockTest, ADirectoryElsewhereIsNotLocked) {
    const ScanLock lock(console);
    testing::TempDir other;
    std::filesystem::current_path(other.path);
    EXPECT_EQ(lockCode(0ms), 0);
    std::filesystem::current_path(dir.path);
}

TEST_F(ScanLockTest, WhereFlockIsRefusedARecordLockTakesTurns) {
    RecordLockHolder holder;
    ASSERT_TRUE(holder.held);
    EXPECT_EQ(dir.names(), std::vector<std::string>{ScanLock::lockFileName});
    EXPECT_EQ(lockCode(0ms, noFlock), error::accessDenied);
    EXPECT_EQ(lockCode(120ms, noFlock), error::accessDenied);
    EXPECT_TRUE(holder.letGo());
    // The holder took its lock file with it, and the turn is free.
    EXPECT_TRUE(dir.names().empty());
    EXPECT_EQ(lockCode(0ms, noFlock), 0);
    EXPECT_TRUE(dir.names().empty());
}

TEST_F(ScanLockTest, WhereNoLockCanBeHadTheRunFailsWith75AndLeavesNothing) {
    EXPECT_EQ(lockCode(ScanLock::defaultWait, noLocks), error::accessDenied);
    EXPECT_TRUE(dir.names().empty());
    // A lock file that a run killed while holding it left stays for the next run that can lock.
    dir.write(ScanLock::lockFileName, "");
    EXPECT_EQ(lockCode(0ms, noLocks), error::accessDenied);
    EXPECT_EQ(dir.names(), std::vector<std::string>{ScanLock::lockFileName});
}

TEST_F(ScanLockTest, ALockFileLeftByAKilledRunIsTakenOverAndRemoved) {
    dir.write(ScanLock::lockFileName, "");
    {
        const ScanLock lock(console, 0ms, noFlock);
        EXPECT_EQ(dir.names(), std::vector<std::string>{ScanLock::lockFileName});
    }
    EXPECT_TRUE(dir.names().empty());
}

// A link planted as the lock file is neither followed nor taken for a lock.
TEST_F(ScanLockTest, APlantedLinkIsNoLock) {
    testing::TempDir elsewhere;
    elsewhere.write("target", "keep me");
    std::filesystem::create_symlink(elsewhere.file("target"), dir.file(ScanLock::lockFileName));
    EXPECT_EQ(lockCode(0ms, noFlock), error::accessDenied);
    EXPECT_EQ(elsewhere.read("target"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(ScanLock::lockFileName)));
}

}  // namespace
}  // namespace daytally
