#include "display/display_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_system.h"
#include "common/run_error.h"

namespace daytally {

namespace {

struct Existing {
    bool found = false;
    struct stat info {};
};

Existing existing(const std::string& path) {
    Existing result;
    result.found = stat(path.c_str(), &result.info) == 0;
    return result;
}

}  // namespace

DisplayTarget::DisplayTarget(std::string_view displayFilePath) {
    if (displayFilePath.empty()) throw RunError{error::badFileName};
    path_ = replacementTarget(displayFilePath);
    const Existing old = existing(path_);
    if (old.found && S_ISDIR(old.info.st_mode)) throw RunError{error::accessDenied};
    if (old.found && !S_ISREG(old.info.st_mode)) {
        openDirect();
        return;
    }
    // A display file the SysOp made read-only stays protected, as it would if opened in place.
    if (old.found && access(path_.c_str(), W_OK) != 0) failOnPath(errno, path_);
    openTemporary();
}

void DisplayTarget::openDirect() {
    int fd;
    // Non-blocking only so that opening a FIFO without a reader cannot hang the run.
    do {
        fd = open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) failOnPath(errno, path_);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    writer_ = std::make_unique<LineWriter>(fd);
}

void DisplayTarget::openTemporary() {
    replacement_ = std::make_unique<ReplacementFile>(path_);
    writer_ = std::make_unique<LineWriter>(replacement_->descriptor(), true);
}

void DisplayTarget::commit() {
    writer_->close(replacement_ != nullptr);
    if (replacement_ != nullptr) replacement_->commit();
}

}  // namespace daytally
