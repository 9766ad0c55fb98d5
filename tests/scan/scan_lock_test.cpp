#include "scan/scan_lock.h"

#include <sys/stat.h>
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

// A file system that refuses record locks, as some network file systems do.
int refuseRecord(int, int, struct flock*) {
    errno = ENOLCK;
    return -1;
}
const LockCalls noLocks{refuseRecord};

mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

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
                const ScanLock lock(console, 0ms);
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
        EXPECT_EQ(dir.names(), std::vector<std::string>{ScanLock::lockFileName});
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

TEST_F(ScanLockTest, AnotherProcessHoldsTheTurnUntilItLetsGo) {
    RecordLockHolder holder;
    ASSERT_TRUE(holder.held);
    EXPECT_EQ(dir.names(), std::vector<std::string>{ScanLock::lockFileName});
    EXPECT_EQ(lockCode(0ms), error::accessDenied);
    EXPECT_EQ(lockCode(120ms), error::accessDenied);
    EXPECT_TRUE(holder.letGo());
    // The holder took its lock file with it, and the turn is free.
    EXPECT_TRUE(dir.names().empty());
    EXPECT_EQ(lockCode(0ms), 0);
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
        const ScanLock lock(console, 0ms);
        EXPECT_EQ(dir.names(), std::vector<std::string>{ScanLock::lockFileName});
    }
    EXPECT_TRUE(dir.names().empty());
}

// Those who may write the directory may write the lock file; nobody else may even read it
// (a read lock would hold up the write lock). The umask takes none of it. A lock file that
// stands there already keeps its bits: it may be a name of some other file.
TEST_F(ScanLockTest, TheLockFileIsWrittenByThoseWhoMayWriteTheDirectory) {
    const struct {
        mode_t directory;
        mode_t lockFile;
    } cases[] = {{0755, 0600}, {0775, 0660}, {02775, 0660}, {0757, 0606}, {01777, 0666}};
    const mode_t mask = umask(0077);
    for (const auto& c : cases) {
        chmod(dir.path.c_str(), c.directory);
        {
            const ScanLock lock(console);
            EXPECT_EQ(modeOf(dir.file(ScanLock::lockFileName)), c.lockFile)
                << std::oct << c.directory;
        }
        dir.write(ScanLock::lockFileName, "");
        chmod(dir.file(ScanLock::lockFileName).c_str(), 0644);
        {
            const ScanLock lock(console);
            EXPECT_EQ(modeOf(dir.file(ScanLock::lockFileName)), 0644u) << std::oct << c.directory;
        }
    }
    umask(mask);
    chmod(dir.path.c_str(), 0700);
}

// A link planted as the lock file is neither followed nor taken for a lock.
TEST_F(ScanLockTest, APlantedLinkIsNoLock) {
    testing::TempDir elsewhere;
    elsewhere.write("target", "keep me");
    std::filesystem::create_symlink(elsewhere.file("target"), dir.file(ScanLock::lockFileName));
    EXPECT_EQ(lockCode(0ms), error::accessDenied);
    EXPECT_EQ(elsewhere.read("target"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(ScanLock::lockFileName)));
}

// A mirror that lets the holder go once row 3 says that the run waits, and keeps that row.
class LettingGo : public Mirror {
 public:
    explicit LettingGo(RecordLockHolder& holder) : holder_(holder) {}
    void paint(const Screen& screen, bool) override {
        const std::string row(screen.rowBytes(3));
        if (row.starts_with("Waiting") && waitingRow.empty()) {
            waitingRow = row;
            waitingColours = screen.at(3, 1);
            letGo = holder_.letGo();
        }
    }
    void requireWholeScreen(bool) override {}
    void bell() override {}

    std::string waitingRow;
    Cell waitingColours;
    bool letGo = false;

 private:
    RecordLockHolder& holder_;
};

TEST_F(ScanLockTest, Row3SaysThatTheRunWaitsUntilTheLockComes) {
    RecordLockHolder holder;
    ASSERT_TRUE(holder.held);
    LettingGo mirror(holder);
    Console waiting(keys, &mirror);
    waiting.screen.setColours(4, 1);
    waiting.screen.moveCursor(3, 1);
    waiting.screen.printText("kept");
    waiting.screen.setColours(14, 2);
    waiting.screen.moveCursor(1, 1);
    const Screen before = waiting.screen;
    {
        const ScanLock lock(waiting, 5000ms);
        EXPECT_TRUE(mirror.letGo);
        std::string wanted = "Waiting for the run that holds ACTSCAN.DAT in " +
                             std::filesystem::current_path().string() + " ...";
        wanted.resize(Screen::columns, ' ');
        EXPECT_EQ(mirror.waitingRow, wanted);
        EXPECT_EQ(mirror.waitingColours, (Cell{'W', 14, 2, false}));
        for (int row = 1; row <= Screen::rows; ++row) {
            for (int column = 1; column <= Screen::columns; ++column)
                EXPECT_EQ(waiting.screen.at(row, column), before.at(row, column))
                    << row << "," << column;
        }
        EXPECT_EQ(waiting.screen.cursorRow(), 1);
        EXPECT_EQ(waiting.screen.cursorColumn(), 1);
        EXPECT_EQ(waiting.screen.foreground(), 14);
        EXPECT_EQ(waiting.screen.background(), 2);
    }
}

TEST_F(ScanLockTest, ARunThatNeverWaitsWritesNothingOnRow3) {
    Console quiet(keys);
    const ScanLock lock(quiet, 0ms);
    EXPECT_EQ(quiet.screen.rowBytes(3), std::string(Screen::columns, ' '));
}

}  // namespace
}  // namespace daytally
