#include "scan/scan_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/run_error.h"
#include "common/text.h"
#include "scan/run.h"

namespace daytally {

namespace {

// Every entry of the current directory that is ACTSCAN.DAT in some letter case.
std::vector<std::string> scanFileNames() {
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        if (upperCaseText(entry->d_name) == scanFileName) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

void removeOldScanFiles() {
    for (const std::string& name : scanFileNames()) {
        // A directory cannot go this way; the exclusive create below then refuses it.
        if (unlink(name.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM)
            failOnPath(errno, name);
    }
}

}  // namespace

void noteScanFile(Run& run) {
    char here[4096];
    const std::string directory = getcwd(here, sizeof here) != nullptr ? here : ".";
    run.note = {"scan file", directory + "/" + scanFileName, "", ""};
}

int createScanFile(mode_t mode) {
    removeOldScanFiles();
    int fd;
    do {
        fd = open(scanFileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EEXIST) {
        // Put back under the name in between, or a directory that cannot go by unlink.
        struct stat there {};
        const bool directory = lstat(scanFileName, &there) == 0 && S_ISDIR(there.st_mode);
        throw RunError{error::accessDenied, directory ? EISDIR : EEXIST};
    }
    if (fd < 0) throw RunError{errorCodeFor(errno), errno};
    if (fchmod(fd, mode & 0777) != 0) {
        const int failure = errno;
        close(fd);
        throw RunError{errorCodeFor(failure), failure};
    }
    return fd;
}

}  // namespace daytally
