#include "common/file_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace daytally {
namespace {

// What the record lock calls answer, one errno per call in turn (0: the lock is had), and the
// commands they were asked.
std::vector<int> answers;
std::vector<int> asked;

int scriptedRecord(int, int command, struct flock*) {
    asked.push_back(command);
    const int answer = answers.empty() ? 0 : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    if (answer == 0) return 0;
    errno = answer;
    return -1;
}

// One loop for every record lock: the open file's own lock first, the process's only where the
// kernel has no such locks; a lock held by another is Held, a file system that refuses locks
// Unsupported, and an interrupted call is asked again.
TEST(RecordLock, TriesTheOpenFilesLockFirstThenTheProcesss) {
    const struct {
        std::vector<int> answers;
        FileLock result;
        std::vector<int> asked;
    } cases[] = {
        {{0}, FileLock::Taken, {F_OFD_SETLK}},
        {{EINVAL, 0}, FileLock::Taken, {F_OFD_SETLK, F_SETLK}},
        {{EAGAIN}, FileLock::Held, {F_OFD_SETLK}},
        {{EINVAL, EACCES}, FileLock::Held, {F_OFD_SETLK, F_SETLK}},
        {{ENOLCK}, FileLock::Unsupported, {F_OFD_SETLK}},
        {{EINVAL, EINVAL}, FileLock::Unsupported, {F_OFD_SETLK, F_SETLK}},
        {{EINTR, EINTR, 0}, FileLock::Taken, {F_OFD_SETLK, F_OFD_SETLK, F_OFD_SETLK}},
    };
    for (const auto& c : cases) {
        answers = c.answers;
        asked.clear();
        EXPECT_EQ(recordLockWithoutWaiting(-1, true, LockCalls{scriptedRecord}), c.result)
            << c.answers.size();
        EXPECT_EQ(asked, c.asked) << c.answers.size();
    }
}

}  // namespace
}  // namespace daytally
