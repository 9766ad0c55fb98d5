#pragma once

namespace daytally {

enum class FileLock { Taken, Held, Unsupported };

// A flock of the whole open file, without waiting, kept until it is closed or the process ends.
FileLock flockWithoutWaiting(int fd, bool exclusive);
// A record lock of the whole open file, without waiting; `exclusive` needs it open for writing.
FileLock recordLockWithoutWaiting(int fd, bool exclusive);

// A flock, or a record lock where the file system refuses flock. A shared lock still excludes
// an exclusive one.
FileLock lockWholeFile(int fd, bool exclusive);

}  // namespace daytally
