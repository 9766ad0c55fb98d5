#include "scan/scan_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/file_descriptor.h"
#include "common/file_system.h"
#include "common/owner_advice.h"
#include "common/run_error.h"
#include "common/text.h"
#include "scan/node.h"

namespace daytally {

std::vector<std::string> scanFileNames() {
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    // A directory that cannot be read gives an empty list, so an ACTSCAN.DAT in it is first met by
    // the exclusive create.
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        if (upperCaseText(entry->d_name) == scanFileName) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

namespace {

// Removing these names must leave every file to keep with a name of its own.
void refuseLastNames(const std::vector<std::string>& names, std::span<const FileIdentity> keep) {
    std::vector<struct stat> found;
    for (const std::string& name : names) {
        struct stat info {};
        // lstat looks at a link itself, so a symbolic link to the log does not count as one of the
        // log's names. A name that is gone by now is skipped.
        if (lstat(name.c_str(), &info) == 0) found.push_back(info);
    }
    for (const struct stat& info : found) {
        const auto sameFile = [&](const struct stat& other) {
            return identityOf(other) == identityOf(info);
        };
        const auto namesHere = static_cast<nlink_t>(std::ranges::count_if(found, sameFile));
        // With the log hard-linked here as ACTSCAN.DAT and actscan.dat, namesHere is 2: a link
        // count of 2 is refused, while 3 means a name elsewhere survives.
        if (std::ranges::count(keep, identityOf(info)) > 0 && info.st_nlink <= namesHere)
            throw failureTold(error::accessDenied, std::string(scanFileName) +
                                                       " is the only name of the activity log "
                                                       "or the configuration file, which each "
                                                       "run would remove");
    }
}

// A name that the removal by name would leave in place: a directory, or in a sticky directory
// another user's file.
bool staysAfterRemoval(const std::string& name, const struct stat& here, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return true;
    if (stickyKeepsOut(here, info)) return true;
    // Nobody, root neither, removes a file marked immutable or append-only.
    if (!S_ISREG(info.st_mode)) return false;
    const FileDescriptor file(openFile(AT_FDCWD, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY));
    int flags = 0;
    return file.open() && ioctl(file.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

// What the exclusive create meets where its own name stands after the removal (`there`): a
// directory, or a file left in place or put back in between.
RunError takenNameFailure(const struct stat& there) {
    if (S_ISDIR(there.st_mode)) return RunError{error::accessDenied, EISDIR};
    return leftBehind(EEXIST, AT_FDCWD, scanFileName, there);
}

// The check covers the whole list before the first unlink, so a refusal leaves every name in
// place.
void removeOldScanFiles(std::span<const FileIdentity> keep) {
    const std::vector<std::string> names = scanFileNames();
    refuseLastNames(names, keep);
    for (const std::string& name : names) {
        // A directory cannot go this way; the exclusive create below then refuses it.
        if (unlink(name.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM)
            failOnPath(errno, name);
    }
}

}  // namespace

void noteScanFile(FailureNote& note) {
    note = {"scan file", currentDirectory() + "/" + scanFileName, "", ""};
}

bool namesTheScanFile(const std::string& path) {
    char real[PATH_MAX];
    if (path.empty() || realpath(path.c_str(), real) == nullptr) return false;
    const std::string_view full(real);
    const auto slash = full.find_last_of('/');
    // For a file directly under the root the slash is at 0 and the part before it is empty, hence
    // the "/".
    const std::string directory(slash == 0 ? "/" : full.substr(0, slash));
    struct stat here {
    }, there{};
    return upperCaseText(full.substr(slash + 1)) == scanFileName && stat(".", &here) == 0 &&
           stat(directory.c_str(), &there) == 0 && identityOf(here) == identityOf(there);
}

std::vector<std::string> probeScanFile(std::span<const FileIdentity> keep) {
    const std::vector<std::string> names = scanFileNames();
    refuseLastNames(names, keep);
    struct stat here {};
    if (stat(".", &here) != 0) throw RunError{errorCodeFor(errno), errno};
    if (faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0)
        throw RunError{errorCodeFor(errno), errno};
    std::vector<std::string> others;
    for (const std::string& name : names) {
        struct stat info {};
        if (lstat(name.c_str(), &info) != 0 || !staysAfterRemoval(name, here, info)) continue;
        // The create goes through beside a name in another letter case.
        if (name == scanFileName) throw takenNameFailure(info);
        if (!S_ISDIR(info.st_mode) && info.st_uid != geteuid())
            others.push_back(leftBehind(EEXIST, AT_FDCWD, name, info).words);
    }
    return others;
}

FileDescriptor createScanFile(mode_t mode, std::span<const FileIdentity> keep,
                              std::span<const gid_t> logGroups) {
    removeOldScanFiles(keep);
    FileDescriptor file;
    do {
        file.reset(open(scanFileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    } while (!file.open() && errno == EINTR);
    if (!file.open() && errno == EEXIST) {
        // Left in place by the removal, or put back under the name in between.
        struct stat there {};
        lstat(scanFileName, &there);
        throw takenNameFailure(there);
    }
    if (!file.open()) throw RunError{errorCodeFor(errno), errno};
    // Nobody but its owner may write it: what the writing phase reads back is the scan's. A
    // log's group may read its lines, another group may not.
    struct stat made {};
    if (fstat(file.get(), &made) != 0) throw RunError{errorCodeFor(errno), errno};
    if (std::ranges::any_of(logGroups, [&](gid_t group) { return group != made.st_gid; }))
        mode &= ~static_cast<mode_t>(S_IRWXG);
    if (fchmod(file.get(), mode & 0755) != 0) throw RunError{errorCodeFor(errno), errno};
    return file;
}

void cutScanFile(int fd, off_t length) {
    int result;
    do {
        result = ftruncate(fd, length);
    } while (result != 0 && errno == EINTR);
    if (result != 0 || lseek(fd, length, SEEK_SET) != length) {
        // The run is at the log then; the failure is the scan file's.
        RunError failure{errorCodeFor(errno), errno};
        failure.subject = std::string("scan file ") + currentDirectory() + "/" + scanFileName;
        throw failure;
    }
}

}  // namespace daytally
