#include "display/display_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/owner_advice.h"
#include "common/run_error.h"
#include "common/text.h"
#include "common/write_permission.h"
#include "scan/scan_file.h"
#include "scan/scan_lock.h"

namespace daytally {

namespace {

// Writing the bulletin over the log, the configuration or the scan file would lose it.
void refuseOwnFiles(const ParentDirectory& where, const struct stat* existing,
                    const OwnFiles& own) {
    if (existing != nullptr && std::ranges::count(own.files, identityOf(*existing)) > 0)
        throw failureSaying(error::accessDenied,
                            "is the run's own activity log, configuration file or scan file");
    if (!own.currentDirectory.known() || identityOf(where.directory.get()) != own.currentDirectory)
        return;
    if (upperCaseText(where.name) == scanFileName)
        throw failureSaying(error::accessDenied, "is the run's own scan file");
    if (where.name == ScanLock::lockFileName)
        throw failureSaying(error::accessDenied, "is the run's own lock file");
}

// Where the display file goes and what stands there, after every check that refuses it.
struct Place {
    ParentDirectory where;
    DisplayFound found = DisplayFound::Created;
};

// A FIFO or device is written in place, so whoever owns it reads or holds up the run: only
// this user's and root's are written, as only theirs of links are followed.
void refuseOthersDevice(const ParentDirectory& where, const struct stat& info) {
    if (isRunnersOrRoots(info)) return;
    throw failureSaying(error::accessDenied,
                        std::string("is a ") + (S_ISFIFO(info.st_mode) ? "FIFO" : "device") +
                            " of " + userName(info.st_uid) +
                            ", so it is not written: remove it (rm " + shellWord(where.name) +
                            ") or have root give it to " + userName(geteuid()) + " (chown)");
}

Place placeOf(std::string_view displayFilePath, const OwnFiles& own) {
    if (displayFilePath.empty()) throw RunError{error::badFileName};
    Place place{openParentDirectory(resolvePath(displayFilePath))};
    const ParentDirectory& where = place.where;
    struct stat info {};
    const bool found =
        fstatat(where.directory.get(), where.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    refuseOwnFiles(where, found ? &info : nullptr, own);
    if (!found) return place;
    // A link here now was put in after the path was followed.
    if (S_ISDIR(info.st_mode)) throw RunError{error::accessDenied, EISDIR};
    if (S_ISLNK(info.st_mode))
        throw failureSaying(error::accessDenied, "became a link while the run followed its path");
    if (!S_ISREG(info.st_mode)) {
        refuseOthersDevice(where, info);
        place.found = DisplayFound::Direct;
        return place;
    }
    requireWritable(where, info);
    place.found = DisplayFound::Replaced;
    return place;
}

// The device or FIFO as the run writes it: without blocking, so that a reader that reads
// nothing holds the run up no longer than the writer's bound.
FileDescriptor openDirectly(const ParentDirectory& where) {
    FileDescriptor file(
        openFile(where.directory.get(), where.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY));
    if (!file.open()) throw RunError{errorCodeFor(errno), errno};
    fcntl(file.get(), F_SETFL, fcntl(file.get(), F_GETFL) | O_NONBLOCK);
    return file;
}

}  // namespace

DisplayFound probeDisplayTarget(std::string_view displayFilePath, const OwnFiles& own) {
    const Place place = placeOf(displayFilePath, own);
    // A device or FIFO is not opened: a FIFO's reader would see its end, and a device may act
    // on an open. Whether a FIFO has its reader only the run's own open tells. The temporary
    // that would replace a file is made where the directory lets a file be made.
    const bool direct = place.found == DisplayFound::Direct;
    if (faccessat(place.where.directory.get(), direct ? place.where.name.c_str() : ".", W_OK,
                  AT_EACCESS) != 0) {
        const int refused = errno;
        RunError failure{errorCodeFor(refused), refused};
        // As the run's own temporary would be refused: with whose the directory is.
        if (!direct && refused == EACCES)
            failure.words = directoryWriteAdvice(place.where.directory.get()).value_or("");
        throw failure;
    }
    return place.found;
}

DisplayTarget::DisplayTarget(std::string_view displayFilePath, const OwnFiles& own) {
    Place place = placeOf(displayFilePath, own);
    if (place.found == DisplayFound::Direct) {
        direct_ = openDirectly(place.where);
        writer_ = std::make_unique<LineWriter>(direct_.get());
        return;
    }
    replacement_ = std::make_unique<ReplacementFile>(std::move(place.where));
    writer_ = std::make_unique<LineWriter>(replacement_->descriptor(), true);
}

void DisplayTarget::commit() {
    writer_->flush();
    if (replacement_ != nullptr) {
        replacement_->commit();
        return;
    }
    closeChecked(direct_);
}

}  // namespace daytally
