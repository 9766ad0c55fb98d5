/*
 * Replaces a file by way of a temporary one: the constructor creates it, the owner writes to its
 * descriptor, and commit renames it over the target. Until then the target is untouched, and an
 * object destroyed uncommitted removes the temporary file.
 */
#include "setup/replacement_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// In the target's own directory, because rename cannot cross file systems.
std::string temporaryPattern(const std::string& target) {
    const auto slash = target.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    return directory + ".daytally-XXXXXX";
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target)
    : target_(std::move(target)), temporary_(temporaryPattern(target_)) {
    do {
        fd_ = mkstemp(temporary_.data());
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) failOnPath(errno, target_);
    registerTemporaryFile(temporary_);
    // mkstemp creates the file for its owner alone, so the mode has to be set.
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
}

}  // namespace daytally
