#pragma once

#include <fcntl.h>

#include <chrono>

namespace daytally {

enum class FileLock { Taken, Held, Unsupported };

// The longest a run waits on another process: another run's turn on the directory, or the
// other end of a FIFO that reads or writes nothing.
inline constexpr std::chrono::milliseconds longestWait{60'000};

// The record lock call, which a test can replace: no file system at hand refuses record locks
// the way some network file systems do.
struct LockCalls {
    int (*record)(int fd, int command, struct flock* lock);  // fcntl with a record lock
};
// The system's own call.
LockCalls systemLockCalls();

// A flock of the whole open file, without waiting, kept until it is closed or the process ends.
FileLock flockWithoutWaiting(int fd, bool exclusive);
// A record lock of the whole open file, without waiting; `exclusive` needs it open for writing.
// It is a lock of this open file alone (so two in one process exclude each other too), or of
// the process where the kernel has no such locks.
FileLock recordLockWithoutWaiting(int fd, bool exclusive, LockCalls calls = systemLockCalls());

// A flock, or a record lock where the file system refuses flock. A shared lock still excludes
// an exclusive one.
FileLock lockWholeFile(int fd, bool exclusive);

}  // namespace daytally
