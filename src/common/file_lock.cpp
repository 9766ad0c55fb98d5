/*
 * Tries to lock an open file and reports at once whether it was taken, is held elsewhere or cannot
 * be locked this way; a call cut short by a signal is repeated.
 */
#include "common/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace daytally {

FileLock flockWithoutWaiting(int fd, bool exclusive) {
    for (;;) {
        if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return FileLock::Taken;
        if (errno == EWOULDBLOCK) return FileLock::Held;
        if (errno != EINTR) return FileLock::Unsupported;
    }
}

FileLock recordLockWithoutWaiting(int fd, bool exclusive) {
    // The zeroed l_start and l_len cover the file from its start to its end, however far it grows.
    struct flock record {};
    record.l_type = exclusive ? F_WRLCK : F_RDLCK;
    record.l_whence = SEEK_SET;
    for (;;) {
        if (fcntl(fd, F_SETLK, &record) == 0) return FileLock::Taken;
        if (errno == EACCES || errno == EAGAIN) return FileLock::Held;
        if (errno != EINTR) return FileLock::Unsupported;
    }
}

FileLock lockWholeFile(int fd, bool exclusive) {
    const FileLock whole = flockWithoutWaiting(fd, exclusive);
    // Held is final: on a local Linux file system a record lock does not conflict with a flock, so
    // trying one could report Taken.
    return whole != FileLock::Unsupported ? whole : recordLockWithoutWaiting(fd, exclusive);
}

}  // namespace daytally
