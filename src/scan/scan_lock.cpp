#include "scan/scan_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "common/file_system.h"
#include "common/run_error.h"

namespace daytally {

namespace {
constexpr std::chrono::milliseconds pollInterval{50};

int systemRecordLock(int fd, int command, struct flock* lock) {
    return fcntl(fd, command, lock);
}
}  // namespace

LockCalls systemLockCalls() {
    return {::flock, systemRecordLock};
}

ScanLock::ScanLock(Console& console, std::chrono::milliseconds wait, LockCalls calls)
    : calls_(calls) {
    int fd;
    do {
        fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    directory_.reset(fd);
    // A directory that cannot be opened for reading cannot be flocked either.
    bool record = !directory_.open();

    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const Attempt attempt = record ? lockRecord() : lockDirectory();
        if (attempt == Attempt::Locked) return;
        if (attempt == Attempt::Unsupported) {
            if (record)
                throw failureTold(error::accessDenied, "no lock can be had on " +
                                                           currentDirectory() +
                                                           " (flock and record locks are "
                                                           "both refused), so the run does "
                                                           "not go on unlocked");
            record = true;
            continue;
        }
        console.presentNow();
        if (std::chrono::steady_clock::now() >= deadline) {
            throw failureTold(error::accessDenied,
                              "another run held the lock on " + currentDirectory() + " for " +
                                  std::to_string((wait.count() + 999) / 1000) + " s");
        }
        std::this_thread::sleep_for(pollInterval);
    }
}

ScanLock::~ScanLock() {
    if (!lockFile_.open()) return;
    // Removed while still held, and only while the name is still this lock's file: a run that
    // opened it meanwhile finds its name gone and takes the new one.
    struct stat named {};
    if (fstatat(where(), lockFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityOf(named) == identityOf(lockFile_.get())) {
        unlinkat(where(), lockFileName, 0);
    }
}

int ScanLock::where() const {
    return directory_.open() ? directory_.get() : AT_FDCWD;
}

ScanLock::Attempt ScanLock::lockDirectory() {
    for (;;) {
        if (calls_.wholeFile(directory_.get(), LOCK_EX | LOCK_NB) == 0) return Attempt::Locked;
        if (errno == EWOULDBLOCK) return Attempt::Held;
        if (errno != EINTR) return Attempt::Unsupported;
    }
}

ScanLock::Attempt ScanLock::lockRecord() {
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool created = true;
    FileDescriptor file(openat(where(), lockFileName, flags | O_CREAT | O_EXCL, 0666));
    if (!file.open() && errno == EEXIST) {
        created = false;
        file.reset(openat(where(), lockFileName, flags));
        // Another user's run holds the turn with a file this user may not write: it goes with
        // that run.
        if (!file.open() && errno == EACCES) return Attempt::Held;
    }
    struct stat info {};
    if (!file.open() || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Attempt::Unsupported;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (calls_.record(file.get(), F_SETLK, &lock) != 0) {
        if (errno == EACCES || errno == EAGAIN) return Attempt::Held;
        if (errno == EINTR) continue;
        // No lock can be had on this file system: the file made for it goes again.
        if (created) unlinkat(where(), lockFileName, 0);
        return Attempt::Unsupported;
    }
    // The run that held it removed its name on letting go: the turn is the new file's.
    struct stat named {};
    if (fstatat(where(), lockFileName, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        identityOf(named) != identityOf(info))
        return Attempt::Held;
    lockFile_ = std::move(file);
    return Attempt::Locked;
}

}  // namespace daytally
