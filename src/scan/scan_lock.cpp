#include "scan/scan_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <thread>

#include "common/file_system.h"
#include "common/interrupt.h"
#include "common/run_error.h"
#include "scan/scan_file.h"

namespace daytally {

namespace {
constexpr std::chrono::milliseconds pollInterval{50};
constexpr int waitingRow = 3;

int systemRecordLock(int fd, int command, struct flock* lock) {
    return fcntl(fd, command, lock);
}

// Row 3 while the run waits for the lock: what stood there is kept and put back as it was, so
// the screens after the wait are those of a run that never waited. The cursor stays put.
class WaitingNote {
 public:
    explicit WaitingNote(Screen& screen) : screen_(screen) {}
    WaitingNote(const WaitingNote&) = delete;
    WaitingNote& operator=(const WaitingNote&) = delete;

    void show() {
        if (shown_) return;
        for (int column = 1; column <= Screen::columns; ++column)
            kept_[column - 1] = screen_.at(waitingRow, column);
        const std::string text = "Waiting for the run that holds " + std::string(scanFileName) +
                                 " in " + currentDirectory() + " ...";
        for (std::size_t i = 0; i < text.size() && i < Screen::columns; ++i)
            screen_.overwriteCell(waitingRow, static_cast<int>(i) + 1, text[i]);
        shown_ = true;
    }
    void clear() {
        if (!shown_) return;
        const int foreground = screen_.foreground();
        const int background = screen_.background();
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& cell = kept_[column - 1];
            screen_.setColours(cell.foreground + (cell.blink ? 16 : 0), cell.background);
            screen_.overwriteCell(waitingRow, column, static_cast<char>(cell.byte));
        }
        screen_.setColours(foreground, background);
        shown_ = false;
    }

 private:
    Screen& screen_;
    std::array<Cell, Screen::columns> kept_{};
    bool shown_ = false;
};

// Only those who may write the directory may write the lock file, and nobody else may read it:
// a read lock would hold up the write lock as surely.
mode_t lockFileMode(mode_t directoryMode) {
    mode_t mode = S_IRUSR | S_IWUSR;
    if ((directoryMode & S_IWGRP) != 0) mode |= S_IRGRP | S_IWGRP;
    if ((directoryMode & S_IWOTH) != 0) mode |= S_IROTH | S_IWOTH;
    return mode;
}

std::string lockFileWhere() {
    return std::string(ScanLock::lockFileName) + " in " + currentDirectory();
}

}  // namespace

LockCalls systemLockCalls() {
    return {systemRecordLock};
}

ScanLock::ScanLock(Console& console, std::chrono::milliseconds wait, LockCalls calls)
    : calls_(calls) {
    int fd;
    do {
        fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw RunError{errorCodeFor(errno), errno};
    directory_.reset(fd);

    WaitingNote note(console.screen);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const FileLock attempt = tryLock();
        if (attempt == FileLock::Taken) break;
        if (attempt == FileLock::Unsupported) {
            note.clear();
            throw failureTold(error::accessDenied, "no lock can be had on " + lockFileWhere() +
                                                       " (record locks are refused), so the "
                                                       "run does not go on unlocked");
        }
        note.show();
        console.presentNow();
        if (std::chrono::steady_clock::now() >= deadline) {
            note.clear();
            throw failureTold(error::accessDenied,
                              "another run held the lock on " + currentDirectory() + " for " +
                                  std::to_string((wait.count() + 999) / 1000) + " s");
        }
        std::this_thread::sleep_for(pollInterval);
    }
    note.clear();
    console.presentNow();
}

ScanLock::~ScanLock() {
    if (!lockFile_.open()) return;
    unregisterLockFile();
    // Removed while still held, and only while the name is still this lock's file: a run that
    // opened it meanwhile finds its name gone and takes the new one.
    struct stat named {};
    if (fstatat(directory_.get(), lockFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityOf(named) == identityOf(lockFile_.get())) {
        unlinkat(directory_.get(), lockFileName, 0);
    }
}

// The lock file, made if it is not there: never through a link, never truncated, and only a
// plain file. Failing to make it in a directory this user may not write is the failure the
// scan file would meet there.
FileDescriptor ScanLock::openLockFile(bool& created) {
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    struct stat directory {};
    if (fstat(directory_.get(), &directory) != 0) throw RunError{errorCodeFor(errno), errno};
    const mode_t mode = lockFileMode(directory.st_mode);
    created = true;
    FileDescriptor file(openat(directory_.get(), lockFileName, flags | O_CREAT | O_EXCL, mode));
    if (!file.open() && errno == EEXIST) {
        created = false;
        file.reset(openat(directory_.get(), lockFileName, flags));
        // A lock file this user may not write is another's turn, or a file of a user who may
        // write the directory: it goes with that run.
        if (!file.open() && (errno == EACCES || errno == ENOENT)) return {};
    }
    if (!file.open()) {
        if (errno == ELOOP)
            throw failureTold(error::accessDenied,
                              lockFileWhere() + " is a link, which is no lock: remove it");
        throw RunError{errorCodeFor(errno), errno};
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0) throw RunError{errorCodeFor(errno), errno};
    if (!S_ISREG(info.st_mode))
        throw failureTold(error::accessDenied,
                          lockFileWhere() + " is no plain file, so it is no lock: remove it");
    // The umask may have taken bits, and a file an older run made may give too many.
    if ((created || info.st_uid == geteuid()) && (info.st_mode & 0777) != mode)
        fchmod(file.get(), mode);
    return file;
}

// A write lock on the whole file, of this open file alone (so two in one process exclude each
// other too), or of the process where the kernel has no such locks.
bool ScanLock::lockRecord(int fd, int& failure) {
    for (const int command : {F_OFD_SETLK, F_SETLK}) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        int result;
        do {
            result = calls_.record(fd, command, &lock);
        } while (result != 0 && errno == EINTR);
        if (result == 0) return true;
        failure = errno;
        if (failure != EINVAL) return false;
    }
    return false;
}

FileLock ScanLock::tryLock() {
    bool created = false;
    FileDescriptor file = openLockFile(created);
    if (!file.open()) return FileLock::Held;
    struct stat info {};
    if (fstat(file.get(), &info) != 0) throw RunError{errorCodeFor(errno), errno};
    int failure = 0;
    if (!lockRecord(file.get(), failure)) {
        if (failure == EACCES || failure == EAGAIN) return FileLock::Held;
        // No lock can be had on this file system: the file made for it goes again.
        if (created) unlinkat(directory_.get(), lockFileName, 0);
        return FileLock::Unsupported;
    }
    // The run that held it removed its name on letting go: the turn is the new file's.
    struct stat named {};
    if (fstatat(directory_.get(), lockFileName, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        identityOf(named) != identityOf(info))
        return FileLock::Held;
    registerLockFile(directory_.get(), lockFileName);
    lockFile_ = std::move(file);
    return FileLock::Taken;
}

}  // namespace daytally
