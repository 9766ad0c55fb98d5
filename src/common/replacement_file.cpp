#include "common/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_lock.h"
#include "common/file_system.h"
#include "common/interrupt.h"
#include "common/owner_advice.h"
#include "common/run_error.h"
#include "common/temporary_files.h"

namespace daytally {

namespace {

// Names taken by others, or a temporary lost to another run's clearing in the moment before
// it was locked, are passed over for a fresh name; this many in a row is not chance.
constexpr int maxAttempts = 100;

int creationCode(int systemError) {
    // The directory itself is open: a file missing now means the directory has gone.
    return systemError == ENOENT ? error::pathNotFound : errorCodeFor(systemError);
}

// Root may give the old owner; another user may still give the group, if a member of it;
// otherwise the new file stays this process's user's and group's. True when both are kept.
bool keepOwner(int fd, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) == 0) return true;
    if (fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) return false;
    return old.st_uid == geteuid();
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReplacementFile::ReplacementFile(ParentDirectory target) : target_(std::move(target)) {
    if (!makeAny())
        throw failureSaying(error::accessDenied, "no temporary file could be made beside it");
}

bool ReplacementFile::makeAny() {
    const int directory = target_.directory.get();
    const std::string prefix = temporaryPrefix(target_.name, fpathconf(directory, _PC_NAME_MAX));
    removeStaleTemporaries(directory, prefix);
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        temporary_ = temporaryName(prefix);
        if (makeTemporary() == Try::made) return true;
    }
    return false;
}

// One try at a temporary file under a fresh name: made when it is made, locked and still named;
// again when the name was taken or the file lost; thrown otherwise.
ReplacementFile::Try ReplacementFile::makeTemporary() {
    const int directory = target_.directory.get();
    int made = 0;
    {
        // An interrupt between making the file and registering it would leave the file behind:
        // it waits until the file is registered, and then removes it.
        const InterruptsHeld held;
        file_.reset(openat(directory, temporary_.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
        made = errno;
        if (file_.open()) registerTemporaryFile(directory, temporary_);
    }
    if (!file_.open()) {
        if (made == EEXIST || made == EINTR) return Try::again;
        RunError failure{creationCode(made), made, target_.name};
        // Told with whose the directory is and what would let the run make its file there.
        if (made == EACCES) failure.words = directoryWriteAdvice(directory).value_or("");
        throw failure;
    }
    // Where no lock can be had at all, no run can clear temporaries there either.
    if (lockWholeFile(file_.get(), true) != FileLock::Held) {
        struct stat info {};
        if (fstat(file_.get(), &info) != 0) {
            // The file is this run's own and locked by it: it goes with the failure.
            const int failure = errno;
            unlinkat(directory, temporary_.c_str(), 0);
            unregisterTemporaryFile();
            file_.reset();
            throw RunError{errorCodeFor(failure), failure};
        }
        if (info.st_nlink > 0) return Try::made;
    }
    // Another run's clearing holds or has removed it: it is theirs to remove now.
    unregisterTemporaryFile();
    file_.reset();
    return Try::again;
}

ReplacementFile::~ReplacementFile() {
    if (file_.open() && !committed_) discard();
}

void ReplacementFile::discard() {
    // Only while the name still leads to this run's own file: one put in its place is not ours.
    if (!file_.open() || namesOwnFile()) unlinkat(target_.directory.get(), temporary_.c_str(), 0);
    unregisterTemporaryFile();
    file_.reset();
}

bool ReplacementFile::namesOwnFile() const {
    struct stat named {};
    return fstatat(target_.directory.get(), temporary_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           identityOf(named) == identityOf(file_.get());
}

void ReplacementFile::keepOwnerAndMode(mode_t withheld) {
    struct stat old {};
    mode_t mode = newFileMode() & ~withheld;
    if (fstatat(target_.directory.get(), target_.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(old.st_mode)) {
        // The set-id bits are no permission to pass to a file of another owner or group.
        const bool sameOwner = keepOwner(file_.get(), old);
        mode = old.st_mode & (sameOwner ? 07777 : 01777) & ~withheld;
    }
    if (fchmod(file_.get(), mode) != 0) throw RunError{errorCodeFor(errno), errno};
}

void ReplacementFile::commit(mode_t withheld) {
    keepOwnerAndMode(withheld);
    if (fsync(file_.get()) != 0 && errno != EINVAL && errno != EROFS)
        throw RunError{errorCodeFor(errno), errno};
    const int directory = target_.directory.get();
    // Whoever may write the directory may rename a file of their own over the temporary's name:
    // what stands there now is put in place only if it is still the file this run wrote.
    if (!namesOwnFile()) {
        unregisterTemporaryFile();
        throw failureSaying(error::accessDenied,
                            "its temporary file " + temporary_ +
                                " was replaced by another file during the run, so it is not put "
                                "in place and the old one stays");
    }
    if (renameat(directory, temporary_.c_str(), directory, target_.name.c_str()) != 0)
        throw RunError{errorCodeFor(errno), errno, target_.name};
    committed_ = true;
    unregisterTemporaryFile();
    // Between that look and the rename the name may still have been taken: what the target's
    // name leads to now tells whether the file written is in place.
    struct stat placed {};
    if (fstatat(directory, target_.name.c_str(), &placed, AT_SYMLINK_NOFOLLOW) != 0 ||
        identityOf(placed) != identityOf(file_.get())) {
        file_.reset();
        throw failureSaying(error::accessDenied,
                            "was replaced by another user's file while it was put in place, so "
                            "it is not the file this run wrote");
    }
    // The rename itself reaches the disk with the directory.
    fsync(directory);
    file_.reset();
}

}  // namespace daytally
