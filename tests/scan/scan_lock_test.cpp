#include "scan/scan_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/run_error.h"
#include "scan_fixture.h"

namespace daytally {
namespace {

using namespace std::chrono_literals;
using ScanLockTest = testing::InTempDirectory;

NoKeys keys;
Console console(keys);

int lockCode(std::chrono::milliseconds wait) {
    try {
        const ScanLock lock(console, wait);
    } catch (const RunError& e) {
        return e.code;
    }
    return 0;
}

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

}  // namespace
}  // namespace daytally
