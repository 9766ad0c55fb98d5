/*
 * Finds the file a written name means, whatever its slashes and case, and opens, awaits, closes
 * and deletes files. The two resolve functions share matchComponents, which looks names up in the
 * directories themselves. Opening and deleting resolve the name first, so that a failure is told
 * with the path really tried. A failed system call becomes a RunError whose code comes from
 * errorCodeFor, with failureCode telling a missing directory from a missing file.
 */
#include "common/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <vector>

#include "common/owner_advice.h"
#include "common/run_error.h"
#include "common/text.h"

namespace daytally {

// Several causes share one code, and an errno not listed here counts as a device I/O error.
int errorCodeFor(int systemError) {
    switch (systemError) {
        case ENOENT:
            return error::fileNotFound;
        case ENOTDIR:
        case ELOOP:
            return error::pathNotFound;
        case ENAMETOOLONG:
        case EINVAL:
            return error::badFileName;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
        case EEXIST:
            return error::accessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return error::diskFull;
        case EROFS:
            return error::writeProtected;
        case EMFILE:
        case ENFILE:
            return error::tooManyFiles;
        case ENXIO:
        case ENODEV:
        case EPIPE:  // a FIFO whose reader has gone: nobody reads it any more
            return error::deviceUnavailable;
        case ETIMEDOUT:
        case EAGAIN:
            return error::deviceTimeOut;
        case ENOMEM:
            return error::outOfMemory;
        default:
            return error::deviceIo;
    }
}

namespace {

// lstat does not follow a link, so a link whose target is gone still counts as existing and keeps
// its name.
bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::string withSlashes(std::string_view name) {
    std::string path(name);
    for (auto& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// The first entry of `directory` whose upper-cased name equals that of `component`.
std::optional<std::string> matchEntry(const std::string& directory, std::string_view component) {
    // An empty directory is the start of a relative path, which opendir would refuse as "".
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return std::nullopt;
    const std::string wanted = upperCaseText(component);
    std::optional<std::string> best;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != wanted.size() || upperCaseText(name) != wanted) continue;
        // The smallest name wins, so the result does not hang on the order readdir gives: of
        // Day.log and DAY.LOG it is DAY.LOG, as "A" sorts before "a".
        if (!best || name < *best) best = std::string(name);
    }
    closedir(dir);
    return best;
}

// One component of `written` after another: as written where that exists, else upper-cased
// where that exists (when `upper`), else the entry that matches it regardless of case. A
// component with no match is kept as given (upper-cased when `upper`).
std::string matchComponents(const std::string& written, bool upper) {
    const bool absolute = !written.empty() && written.front() == '/';
    std::string resolved(absolute ? 1 : 0, '/');
    std::size_t start = absolute ? 1 : 0;
    // The last component sets start to size + 1, which ends the loop; start equal to size is the
    // empty piece after a trailing slash.
    while (start <= written.size()) {
        auto end = written.find('/', start);
        if (end == std::string::npos) end = written.size();
        const std::string_view component = std::string_view(written).substr(start, end - start);
        const bool last = end == written.size();
        // Empty pieces are skipped, so "a//b" becomes "a/b", while "a/b/" keeps its last slash,
        // since b is not the last piece there.
        if (!component.empty()) {
            std::string candidate = resolved + std::string(component);
            if (!exists(candidate) && component != "." && component != "..") {
                std::string upperCased = resolved;
                upperCased += upperCaseText(component);
                if (upper && exists(upperCased)) {
                    candidate = upperCased;
                } else if (auto match = matchEntry(resolved, component)) {
                    candidate = resolved + *match;
                } else if (upper) {
                    // Nothing matches, so this may be a file still to be made: it gets the
                    // upper-cased name.
                    candidate = upperCased;
                }
            }
            resolved = std::move(candidate);
            // Until the last component, `resolved` is empty or ends in a slash, so the next name
            // can be appended and matchEntry can open it as a directory.
            if (!last) resolved += '/';
        }
        start = end + 1;
    }
    return resolved;
}

}  // namespace

FileIdentity identityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

mode_t fileMode(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? info.st_mode : 0600;
}

FileIdentity identityOf(int fd) {
    struct stat info {};
    // The default identity has inode 0, which known() reports as unknown.
    return fstat(fd, &info) == 0 ? identityOf(info) : FileIdentity{};
}

std::string resolvePath(std::string_view name) {
    const std::string path = withSlashes(name);
    if (path.empty() || exists(path)) return path;
    return matchComponents(path, false);
}

std::string resolveWrittenPath(std::string_view name) {
    const std::string path = withSlashes(name);
    if (path.empty() || exists(path)) return path;
    const std::string upperCased = upperCaseText(path);
    // The whole path is tried in upper case before any single component is, so LOGS/DAY.TXT wins
    // over logs/DAY.TXT for a written logs/day.txt.
    if (exists(upperCased)) return upperCased;
    return matchComponents(path, true);
}

std::string foundName(std::string_view written, const std::string& resolved) {
    // Compared after the slashes are turned, so a name that differs in its backslashes alone gives
    // nothing.
    if (resolved.empty() || resolved == withSlashes(written) || !exists(resolved)) return {};
    return resolved;
}

int failureCode(int systemError, const std::string& path) {
    if (systemError == ENOENT) {
        // A missing file is 53; a missing directory on the way to it is 76.
        const auto slash = path.find_last_of('/');
        if (slash != std::string::npos && slash != 0) {
            struct stat info {};
            const std::string directory = path.substr(0, slash);
            if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
                return error::pathNotFound;
        }
    }
    return errorCodeFor(systemError);
}

void failOnPath(int systemError, const std::string& path) {
    throw RunError{failureCode(systemError, path), systemError, path};
}

FileDescriptor openForReading(std::string_view name) {
    if (name.empty()) throw RunError{error::badFileName};
    const std::string path = resolvePath(name);
    // A FIFO is opened so that the open waits for its writer, however late that comes: opened
    // without waiting, it would read as empty until then. A signal ends the run during the wait
    // as at any other moment. Anything else is opened without waiting, as a serial line would
    // wait for its carrier.
    struct stat named {};
    // When stat fails, this is false and the open below reports the failure.
    const bool fifo = stat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode);
    FileDescriptor file(openFile(AT_FDCWD, path.c_str(), O_RDONLY, fifo));
    if (!file.open()) {
        // Kept at once, as the calls that follow may change errno.
        const int failed = errno;
        // Told with whose the file or directory is and what would let the run read it.
        if (failed == EACCES) {
            if (const auto advice = readAdvice(path)) {
                RunError refused{error::accessDenied, failed, path};
                refused.words = *advice;
                throw refused;
            }
        }
        failOnPath(failed, path);
    }
    struct stat info {};
    // Opening a directory for reading succeeds, so it has to be refused here, by the open
    // descriptor and not by the name.
    if (fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode))
        throw RunError{error::accessDenied, S_ISDIR(info.st_mode) ? EISDIR : 0};
    return file;
}

int openFile(int directory, const char* name, int flags, bool mayWait) {
    int fd;
    do {
        fd = openat(directory, name, flags | O_CLOEXEC | (mayWait ? 0 : O_NONBLOCK));
    } while (fd < 0 && errno == EINTR);
    // O_NONBLOCK was wanted for the open alone; left set, later reads and writes would fail with
    // EAGAIN instead of waiting.
    if (fd >= 0 && !mayWait) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void awaitOtherEnd(int fd, short events, std::chrono::milliseconds bound,
                   const std::string& subject, std::string_view idle) {
    pollfd ready{fd, events, 0};
    // A fixed deadline, so that signals interrupting poll do not lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        // Rounded up, so that a last fraction of a millisecond is still waited for and not taken
        // as time run out.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            RunError failure{error::deviceTimeOut};
            failure.subject = subject;
            // Whole seconds, rounded up: 60000 ms gives 60 s and 1500 ms gives 2 s.
            failure.words =
                std::string(idle) + " for " + std::to_string((bound.count() + 999) / 1000) + " s";
            throw failure;
        }
        const int got = poll(&ready, 1, static_cast<int>(left.count()));
        // A hang-up counts as ready in poll, and an error other than an interruption returns too;
        // a poll that timed out goes round to the deadline check.
        if (got > 0 || (got < 0 && errno != EINTR)) return;
    }
}

void closeChecked(FileDescriptor& file) {
    // Released before the close, so that the destructor does not close the number again after a
    // failure, when it may already belong to another file. A file that is not open is left alone.
    const int fd = file.release();
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) throw RunError{errorCodeFor(errno), errno};
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/day.log" gives "/", and "logs/day.log" gives "logs".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string currentDirectory() {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) != nullptr ? here : ".";
}

void deleteFile(std::string_view name) {
    const std::string path = resolvePath(name);
    // ENOENT also covers a missing directory on the way, so that is no failure here either. The
    // name is matched regardless of case when it does not exist as written, so the file deleted
    // may be spelled differently.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) failOnPath(errno, path);
}

}  // namespace daytally
