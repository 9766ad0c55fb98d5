#include "common/replacement_file.h"

#include <fcntl.h>
#include <signal.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "common/file_system.h"
#include "common/interrupt.h"

namespace daytally {

namespace {

// The mode of the file being replaced, or what a newly created file would get.
mode_t modeFor(const std::string& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside the target that tells which file it will become.
std::string temporaryPattern(const std::string& target) {
    const auto slash = target.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return directory + "." + base + ".XXXXXX";
}

}  // namespace

std::string replacementTarget(std::string_view name) {
    std::string path = resolvePath(name);
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char real[PATH_MAX];
        if (realpath(path.c_str(), real) != nullptr) path = real;
    }
    return path;
}

ReplacementFile::ReplacementFile(std::string target)
    : target_(std::move(target)), temporary_(temporaryPattern(target_)) {
    // An interrupt between making the file and registering it would leave the file behind:
    // it waits until the file is registered, and then removes it.
    sigset_t interrupts, previous;
    sigemptyset(&interrupts);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&interrupts, s);
    sigprocmask(SIG_BLOCK, &interrupts, &previous);
    do {
        fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    const int made = errno;
    if (fd_ >= 0) registerTemporaryFile(temporary_);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (fd_ < 0) failOnPath(made, target_);
    if (fchmod(fd_, modeFor(target_)) != 0) {
        // The destructor does not run for a constructor that fails.
        const int failure = errno;
        close(fd_);
        discard();
        failOnPath(failure, temporary_);
    }
}

ReplacementFile::~ReplacementFile() {
    if (fd_ >= 0 && !committed_) discard();
}

void ReplacementFile::discard() {
    unlink(temporary_.c_str());
    unregisterTemporaryFile();
}

void ReplacementFile::commit() {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) failOnPath(errno, target_);
    committed_ = true;
    unregisterTemporaryFile();
    // The rename itself reaches the disk with the directory.
    const int directory = open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
}

}  // namespace daytally
