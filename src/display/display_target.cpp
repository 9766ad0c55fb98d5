#include "display/display_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/run_error.h"
#include "common/text.h"
#include "common/trusted_file.h"
#include "scan/scan_file.h"

namespace daytally {

namespace {

// Writing the bulletin over the log, the configuration or the scan file would lose it.
void refuseOwnFiles(const ParentDirectory& where, const struct stat* existing,
                    const OwnFiles& own) {
    if (existing != nullptr && std::ranges::count(own.files, identityOf(*existing)) > 0)
        throw failureSaying(error::accessDenied,
                            "is the run's own activity log, configuration file or scan file");
    if (own.currentDirectory.known() && identityOf(where.directory.get()) == own.currentDirectory &&
        upperCaseText(where.name) == scanFileName)
        throw failureSaying(error::accessDenied, "is the run's own scan file");
}

// A display file the SysOp made read-only stays protected, as it would if opened in place;
// root, whom no permission refuses, goes by the mode bits.
void requireWritable(const ParentDirectory& where, const struct stat& info) {
    if (faccessat(where.directory.get(), where.name.c_str(), W_OK, AT_EACCESS) != 0)
        throw RunError{errorCodeFor(errno), errno};
    if (geteuid() == 0 && (info.st_mode & 0222) == 0)
        throw failureSaying(error::accessDenied, "is read-only");
}

// A FIFO or device is written in place, so whoever owns it reads or holds up the run: only
// this user's and root's are written, as only theirs of links are followed.
void refuseOthersDevice(const ParentDirectory& where, const struct stat& info) {
    if (info.st_uid == geteuid() || info.st_uid == 0) return;
    throw failureSaying(error::accessDenied,
                        std::string("is a ") + (S_ISFIFO(info.st_mode) ? "FIFO" : "device") +
                            " of " + userWords(info.st_uid) +
                            ", so it is not written: remove it (rm " + shellWord(where.name) +
                            ") or have root give it to " + userWords(geteuid()) + " (chown)");
}

}  // namespace

DisplayTarget::DisplayTarget(std::string_view displayFilePath, const OwnFiles& own,
                             BegunFile& begun)
    : begun_(&begun) {
    // Whatever of `begun` is not taken stays its owner's, to remove however the open ends.
    open(displayFilePath, own);
    begun_ = nullptr;
}

DisplayTarget::DisplayTarget(std::string_view displayFilePath, const OwnFiles& own) {
    open(displayFilePath, own);
}

void DisplayTarget::open(std::string_view displayFilePath, const OwnFiles& own) {
    if (displayFilePath.empty()) throw RunError{error::badFileName};
    ParentDirectory where = openParentDirectory(resolvePath(displayFilePath));
    struct stat info {};
    const bool found =
        fstatat(where.directory.get(), where.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    refuseOwnFiles(where, found ? &info : nullptr, own);
    if (!found) {
        openTemporary(std::move(where));
        return;
    }
    // A link here now was put in after the path was followed.
    if (S_ISDIR(info.st_mode)) throw RunError{error::accessDenied, EISDIR};
    if (S_ISLNK(info.st_mode))
        throw failureSaying(error::accessDenied, "became a link while the run followed its path");
    if (!S_ISREG(info.st_mode)) {
        refuseOthersDevice(where, info);
        openDirect(where);
        return;
    }
    requireWritable(where, info);
    openTemporary(std::move(where));
}

namespace {

// The begun file stands beside the target under its name, and nothing failed in writing it.
bool begunFor(const BegunFile& begun, const ParentDirectory& where) {
    if (begun.file == nullptr || begun.writer == nullptr || begun.writer->failed()) return false;
    const ParentDirectory& at = begun.file->target();
    return at.name == where.name &&
           identityOf(at.directory.get()) == identityOf(where.directory.get());
}

}  // namespace

void DisplayTarget::dropBegun() {
    if (begun_ == nullptr) return;
    // The writer first, so that the file is closed before it is removed.
    begun_->writer.reset();
    begun_->file.reset();
}

void DisplayTarget::openDirect(const ParentDirectory& where) {
    dropBegun();
    int fd;
    // Non-blocking only so that opening a FIFO without a reader cannot hang the run.
    do {
        fd = openat(where.directory.get(), where.name.c_str(),
                    O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw RunError{errorCodeFor(errno), errno};
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    writer_ = std::make_unique<LineWriter>(fd);
}

void DisplayTarget::openTemporary(ParentDirectory where) {
    if (begun_ != nullptr && begunFor(*begun_, where)) {
        replacement_ = std::move(begun_->file);
        writer_ = std::move(begun_->writer);
        writer_->holdFailures(false);
        adopted_ = true;
        return;
    }
    // Only one temporary is the run's at a time.
    dropBegun();
    replacement_ = std::make_unique<ReplacementFile>(std::move(where));
    writer_ = std::make_unique<LineWriter>(replacement_->descriptor(), true);
}

void DisplayTarget::commit() {
    writer_->flush();
    // Closed only once in place: where the temporary's lock is a record lock, closing any of
    // its descriptors would let go of the lock.
    if (replacement_ == nullptr) {
        writer_->close();
        return;
    }
    replacement_->commit();
    // In place and on disk by now: what the close says changes nothing of the bulletin.
    ::close(writer_->release());
}

}  // namespace daytally
