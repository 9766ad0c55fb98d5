#include "common/parent_directory.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "common/file_system.h"
#include "common/owner_advice.h"
#include "common/run_error.h"
#include "common/trusted_file.h"

namespace daytally {

namespace {

constexpr int maxLinks = 40;  // as the kernel allows, before it gives ELOOP

// The components of a path, without empty ones and ".".
std::deque<std::string> componentsOf(std::string_view path) {
    std::deque<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(start, end - start);
        if (!component.empty() && component != ".") components.emplace_back(component);
        start = end + 1;
    }
    return components;
}

FileDescriptor openDirectory(const char* name) {
    FileDescriptor directory(open(name, O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!directory.open()) throw RunError{errorCodeFor(errno), errno};
    return directory;
}

// The target of the link open at `link`, when its owner is to be trusted.
std::string trustedLinkTarget(int link, const struct stat& info) {
    if (!isRunnersOrRoots(info)) throw failureSaying(error::accessDenied, linkAdvice(link, info));
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlinkat(link, "", target.data(), target.size());
    if (length < 0) throw RunError{errorCodeFor(errno), errno};
    if (length == 0) throw RunError{error::pathNotFound, ENOENT};
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// A directory opened only as a place is opened again for reading where it may be, so that it
// can be listed and forced to disk.
FileDescriptor readable(FileDescriptor directory) {
    FileDescriptor reading(openat(directory.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return reading.open() ? std::move(reading) : std::move(directory);
}

}  // namespace

ParentDirectory openParentDirectory(const std::string& path) {
    if (path.empty()) throw RunError{error::badFileName};
    std::deque<std::string> pending = componentsOf(path);
    FileDescriptor directory = openDirectory(path.front() == '/' ? "/" : ".");
    int links = 0;
    while (!pending.empty()) {
        std::string component = std::move(pending.front());
        pending.pop_front();
        const bool last = pending.empty();
        FileDescriptor entry(
            openat(directory.get(), component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry.open()) {
            if (errno == ENOENT && last) return {readable(std::move(directory)), component};
            throw RunError{errno == ENOENT ? error::pathNotFound : errorCodeFor(errno), errno,
                           path};
        }
        struct stat info {};
        if (fstat(entry.get(), &info) != 0) throw RunError{errorCodeFor(errno), errno, path};
        if (S_ISLNK(info.st_mode)) {
            if (++links > maxLinks) throw RunError{error::pathNotFound, ELOOP, path};
            const std::string target = trustedLinkTarget(entry.get(), info);
            std::deque<std::string> rest = componentsOf(target);
            pending.insert(pending.begin(), rest.begin(), rest.end());
            if (target.front() == '/') directory = openDirectory("/");
            continue;
        }
        if (last && component != "..") return {readable(std::move(directory)), component};
        if (!S_ISDIR(info.st_mode)) throw RunError{error::pathNotFound, ENOTDIR, path};
        directory = std::move(entry);
    }
    // The path, or the link it ends in, names a directory.
    throw RunError{error::accessDenied, EISDIR, path};
}

}  // namespace daytally
