// Runs started together in one directory take turns on the scan file and each ends with its
// own bulletin; a run that finds the turn held too long gives up with 75.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <chrono>
#include <memory>

#include "common/run_error.h"
#include "reliability.h"
#include "scan/scan_lock.h"
#include "support/fifo_wait.h"

namespace daytally::testing {
namespace {

Node nodeNumber(int n) {
    Node node;
    const std::string number = std::to_string(n);
    node.config = "NODE" + number + ".CFG";
    node.log = "NODE" + number + ".LOG";
    node.display = "NODE" + number + ".BBS";
    node.bbsName = "Node " + number + " of the Test Board";
    return node;
}

std::string nodeLog(int n) {
    return largeLog(10'000 + 1'000 * static_cast<std::size_t>(n), "NODE" + std::to_string(n),
                    todayLogDate());
}

TEST(Concurrency, EightNodesStartedAtOnceEachGetTheirOwnBulletin) {
    constexpr int nodes = 8;
    // Each node alone, for the bulletin it must end with.
    std::vector<std::string> expected;
    for (int n = 1; n <= nodes; ++n) {
        TempDir alone;
        writeConfiguration(alone, nodeNumber(n));
        alone.write(nodeNumber(n).log, nodeLog(n));
        ASSERT_EQ(runIn(alone.path, {nodeNumber(n).config}).status, 0);
        expected.push_back(alone.read(nodeNumber(n).display));
        ASSERT_NE(expected.back().find("@0B@NODE" + std::to_string(n) + " CALLER"),
                  std::string::npos);
    }

    TempDir dir;
    for (int n = 1; n <= nodes; ++n) {
        writeConfiguration(dir, nodeNumber(n));
        dir.write(nodeNumber(n).log, nodeLog(n));
    }
    std::vector<std::unique_ptr<Child>> runs;
    for (int n = 1; n <= nodes; ++n)
        runs.push_back(std::make_unique<Child>(dir.path, std::vector{nodeNumber(n).config}));
    for (int n = 1; n <= nodes; ++n) {
        SCOPED_TRACE(n);
        const Outcome result = runs[n - 1]->wait();
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(dir.read(nodeNumber(n).display) == expected[n - 1]);
    }
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
    EXPECT_EQ(dir.names().size(), 3u * nodes);
}

// Another process that holds the turn of a directory (a write lock on its lock file, as a run
// does) and is stuck until it is killed.
class StuckHolder {
 public:
    explicit StuckHolder(const std::filesystem::path& dir) {
        const std::string lockFile = (dir / ScanLock::lockFileName).string();
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            if (fd < 0 || fcntl(fd, F_OFD_SETLKW, &lock) != 0) _exit(1);
            for (;;)
                pause();
        }
        // Held once this process's own attempt is refused.
        held = waitUntil([&] {
            const int probe = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            const bool refused = probe >= 0 && fcntl(probe, F_OFD_SETLK, &lock) != 0;
            if (probe >= 0) close(probe);
            return refused;
        });
    }
    ~StuckHolder() { kill(); }
    bool held = false;
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

 private:
    pid_t pid_ = -1;
};

int lockCode(std::chrono::milliseconds wait) {
    NoKeys keys;
    Console console(keys);
    try {
        const ScanLock lock(console, wait);
    } catch (const RunError& e) {
        return e.code;
    }
    return 0;
}

// The program waits 60 s; the bound is a parameter so that the test need not.
TEST(Concurrency, StuckHolderMakesTheWaitEndWith75) {
    TempDir dir;
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    StuckHolder holder(dir.path);
    ASSERT_TRUE(holder.held) << "the holder never took the turn";
    EXPECT_EQ(lockCode(std::chrono::milliseconds(300)), 75);
    // The turn ends with the holder at the latest, however it ends.
    holder.kill();
    EXPECT_EQ(lockCode(std::chrono::milliseconds(0)), 0);
    std::filesystem::current_path(home);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// A run that finds the turn held waits for it, then does its whole job.
TEST(Concurrency, RunWaitsForTheHolderAndFinishes) {
    TempDir dir;
    const Node node;
    writeConfiguration(dir, node);
    dir.write(node.log, dayLog({Call{}}, todayLogDate()));
    TempDir reference;
    writeConfiguration(reference, node);
    reference.write(node.log, dayLog({Call{}}, todayLogDate()));
    ASSERT_EQ(runIn(reference.path, {node.config}).status, 0);

    StuckHolder holder(dir.path);
    ASSERT_TRUE(holder.held) << "the holder never took the turn";
    Child child(dir.path, {node.config});
    ASSERT_TRUE(waitUntil([&] { return child.ended() || sleepsBetweenTries(child.pid()); }));
    ASSERT_FALSE(child.ended()) << "the run did not wait: " << child.wait().status;
    // Waiting between its tries: it has not even made its scan file.
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
    EXPECT_FALSE(dir.exists(node.display));
    holder.kill();
    const Outcome result = child.wait();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(dir.read(node.display), reference.read(node.display));
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
}

}  // namespace
}  // namespace daytally::testing
