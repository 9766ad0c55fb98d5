#include "display/display_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/file_system.h"
#include "common/interrupt.h"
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

// A symbolic link keeps pointing at the bulletin: the file it names is the one replaced.
std::string linkTarget(const std::string& path) {
    char real[PATH_MAX];
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    return realpath(path.c_str(), real) != nullptr ? std::string(real) : path;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

DisplayTarget::DisplayTarget(std::string_view displayFilePath) {
    if (displayFilePath.empty()) throw RunError{error::badFileName};
    path_ = linkTarget(resolvePath(displayFilePath));
    const Existing old = existing(path_);
    if (old.found && S_ISDIR(old.info.st_mode)) throw RunError{error::accessDenied};
    if (old.found && !S_ISREG(old.info.st_mode)) {
        openDirect();
        return;
    }
    // A display file the SysOp made read-only stays protected, as it would if opened in place.
    if (old.found && access(path_.c_str(), W_OK) != 0) failOnPath(errno, path_);
    openTemporary();
    const mode_t mode = old.found ? (old.info.st_mode & 07777) : (0666 & ~currentUmask());
    if (fchmod(writer_->fd(), mode) != 0) failOnPath(errno, temporary_.path);
}

DisplayTarget::TemporaryFile::~TemporaryFile() {
    if (path.empty()) return;
    unlink(path.c_str());
    unregisterTemporaryFile();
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
    std::string name = directoryOf(path_) + "/." + baseNameOf(path_) + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) failOnPath(errno, name);
    temporary_.path = name;
    registerTemporaryFile(name);
    writer_ = std::make_unique<LineWriter>(fd);
}

void DisplayTarget::commit() {
    writer_->close(!temporary_.path.empty());
    if (temporary_.path.empty()) return;
    if (rename(temporary_.path.c_str(), path_.c_str()) != 0) failOnPath(errno, path_);
    temporary_.path.clear();
    unregisterTemporaryFile();
    // The rename itself reaches the disk with the directory.
    const int directory = open(directoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
}

}  // namespace daytally
