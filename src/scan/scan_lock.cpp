#include "scan/scan_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <thread>

#include "common/file_system.h"
#include "common/interrupt.h"
#include "common/owner_advice.h"
#include "common/run_error.h"
#include "scan/scan_file.h"

namespace daytally {

namespace {
constexpr std::chrono::milliseconds pollInterval{50};
// A lock file of another run is this user's to open within a moment of its making, once that
// run has given it its mode and group; one that stays closed this long is no lock of theirs.
constexpr std::chrono::milliseconds unopenableWait{1'000};
constexpr int openFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int waitingRow = 3;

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

// A lock file that is no lock: a link, not a plain file, or a file with another name besides
// (a hard link made to some other file, whose mode and contents are not the run's to touch).
void refuseNoLock(const struct stat& info) {
    if (S_ISLNK(info.st_mode))
        throw failureTold(error::accessDenied,
                          lockFileWhere() + " is a link, which is no lock: remove it");
    if (S_ISDIR(info.st_mode))
        throw failureTold(error::accessDenied,
                          lockFileWhere() + " is a directory, which is no lock: remove it");
    if (!S_ISREG(info.st_mode))
        throw failureTold(error::accessDenied,
                          lockFileWhere() + " is no plain file, so it is no lock: remove it");
    if (info.st_nlink > 1)
        throw failureTold(error::accessDenied,
                          lockFileWhere() + " is a file of " + userName(info.st_uid) + " with " +
                              std::to_string(info.st_nlink) +
                              " names (a hard link), so it is no lock: remove it");
}

RunError unopenableLock(const struct stat& info) {
    return failureTold(error::accessDenied,
                       lockFileWhere() + " belongs to " + userName(info.st_uid) + " (mode " +
                           modeText(info.st_mode) + "), which " + userName(geteuid()) +
                           " may not open, so it is no lock for this run: remove it");
}

// Whether this user is in the group, whose files it may then give to it.
bool inGroup(gid_t group) {
    if (geteuid() == 0 || getegid() == group) return true;
    std::array<gid_t, 256> groups{};
    const int count = getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<std::size_t>(i)] == group) return true;
    return false;
}

// The lock file this run has just made: the directory's group where this user may give it
// (the other members' runs then open it also in a directory without the set-group-id bit),
// and the mode that the umask may have cut.
void settleMadeLockFile(int fd, const struct stat& directory, mode_t mode) {
    struct stat info {};
    if (fstat(fd, &info) != 0) throw RunError{errorCodeFor(errno), errno};
    if (info.st_gid != directory.st_gid && inGroup(directory.st_gid))
        (void)fchown(fd, static_cast<uid_t>(-1), directory.st_gid);
    if ((info.st_mode & 07777) != mode) fchmod(fd, mode);
}

}  // namespace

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
    std::optional<std::chrono::steady_clock::time_point> unopenableSince;
    for (;;) {
        bool unopenable = false;
        const FileLock attempt = tryLock(unopenable);
        if (attempt == FileLock::Taken) break;
        if (!unopenable) {
            unopenableSince.reset();
        } else if (!unopenableSince) {
            unopenableSince = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - *unopenableSince >= unopenableWait) {
            note.clear();
            probeScanLock();
        }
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
// plain file with one name. Failing to make it in a directory this user may not write is the
// failure the scan file would meet there. One this user may not open is no turn that a run
// holds, unless its maker has not yet given it its mode: `unopenable` then.
FileDescriptor ScanLock::openLockFile(bool& created, bool& unopenable) {
    struct stat directory {};
    if (fstat(directory_.get(), &directory) != 0) throw RunError{errorCodeFor(errno), errno};
    const mode_t mode = lockFileMode(directory.st_mode);
    created = true;
    FileDescriptor file(openat(directory_.get(), lockFileName, openFlags | O_CREAT | O_EXCL, mode));
    if (file.open()) {
        settleMadeLockFile(file.get(), directory, mode);
        return file;
    }
    if (errno != EEXIST) throw RunError{errorCodeFor(errno), errno};
    created = false;
    // Looked at before it is opened, so that nothing but a plain file is ever opened.
    struct stat seen {};
    if (fstatat(directory_.get(), lockFileName, &seen, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return {};  // gone with its run: the next try makes it
        throw RunError{errorCodeFor(errno), errno};
    }
    refuseNoLock(seen);
    file.reset(openat(directory_.get(), lockFileName, openFlags));
    if (!file.open()) {
        unopenable = errno == EACCES;
        // Gone, or replaced since it was looked at: the next try looks again.
        if (errno == EACCES || errno == ENOENT || errno == ELOOP) return {};
        throw RunError{errorCodeFor(errno), errno};
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0) throw RunError{errorCodeFor(errno), errno};
    if (identityOf(info) != identityOf(seen)) return {};
    refuseNoLock(info);
    return file;
}

FileLock ScanLock::tryLock(bool& unopenable) {
    bool created = false;
    FileDescriptor file = openLockFile(created, unopenable);
    if (!file.open()) return FileLock::Held;
    struct stat info {};
    if (fstat(file.get(), &info) != 0) throw RunError{errorCodeFor(errno), errno};
    const FileLock locked = recordLockWithoutWaiting(file.get(), true, calls_);
    if (locked == FileLock::Held) return FileLock::Held;
    if (locked == FileLock::Unsupported) {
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

void probeScanLock() {
    struct stat info {};
    if (lstat(ScanLock::lockFileName, &info) != 0) return;
    refuseNoLock(info);
    const FileDescriptor file(openFile(AT_FDCWD, ScanLock::lockFileName, openFlags));
    if (!file.open() && errno == EACCES) throw unopenableLock(info);
}

}  // namespace daytally
