/*
 * Tries to lock an open file without waiting and tells a lock held elsewhere from a file that
 * cannot be locked this way. lockWholeFile asks flock first and falls back to record locks.
 */
#include "common/file_lock.h"

#include <sys/file.h>

#include <cerrno>

namespace daytally {

namespace {
// fcntl is variadic, so its own address would not fit the pointer in LockCalls.
int systemRecordLock(int fd, int command, struct flock* lock) {
    return fcntl(fd, command, lock);
}
}  // namespace

LockCalls systemLockCalls() {
    return {systemRecordLock};
}

FileLock flockWithoutWaiting(int fd, bool exclusive) {
    for (;;) {
        if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return FileLock::Taken;
        if (errno == EWOULDBLOCK) return FileLock::Held;
        if (errno != EINTR) return FileLock::Unsupported;
    }
}

FileLock recordLockWithoutWaiting(int fd, bool exclusive, LockCalls calls) {
    // The open file's own lock first; a kernel without them says EINVAL.
    for (const int command : {F_OFD_SETLK, F_SETLK}) {
        // Zeroed, start and length cover the file to its end however it grows, and l_pid is 0, as
        // F_OFD_SETLK demands.
        struct flock record {};
        record.l_type = exclusive ? F_WRLCK : F_RDLCK;
        record.l_whence = SEEK_SET;
        int result;
        do {
            result = calls.record(fd, command, &record);
        } while (result != 0 && errno == EINTR);
        if (result == 0) return FileLock::Taken;
        if (errno == EACCES || errno == EAGAIN) return FileLock::Held;
        if (errno != EINVAL) return FileLock::Unsupported;
    }
    return FileLock::Unsupported;
}

FileLock lockWholeFile(int fd, bool exclusive) {
    const FileLock whole = flockWithoutWaiting(fd, exclusive);
    // Held is an answer as well and must not lead to a second try by other means.
    return whole != FileLock::Unsupported ? whole : recordLockWithoutWaiting(fd, exclusive);
}

}  // namespace daytally
