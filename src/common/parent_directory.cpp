#include "common/parent_directory.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "common/file_system.h"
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

// Where a failure goes: thrown, or where the caller only asks whether the directory can be
// opened, marked in `failed`; the caller then gives up with what it has.
class Failures {
 public:
    explicit Failures(bool* failed) : failed_(failed) {}
    void fail(RunError failure) const {
        if (failed_ == nullptr) throw failure;
        *failed_ = true;
    }
    bool failed() const { return failed_ != nullptr && *failed_; }

 private:
    bool* failed_;
};

FileDescriptor openDirectory(const char* name, const Failures& failures) {
    FileDescriptor directory(open(name, O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!directory.open()) failures.fail(RunError{errorCodeFor(errno), errno});
    return directory;
}

// The target of the link open at `link`, when its owner is to be trusted.
std::string trustedLinkTarget(int link, const std::string& name, const struct stat& info,
                              const Failures& failures) {
    if (info.st_uid != geteuid() && info.st_uid != 0) {
        failures.fail(failureSaying(error::accessDenied,
                                    "the link " + shellWord(name) + " on its path belongs to " +
                                        userWords(info.st_uid) +
                                        ", so it is not followed: remove it, or have root give "
                                        "it to " +
                                        userWords(geteuid()) + " (chown -h)"));
        return {};
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlinkat(link, "", target.data(), target.size());
    if (length < 0) failures.fail(RunError{errorCodeFor(errno), errno});
    if (length == 0) failures.fail(RunError{error::pathNotFound, ENOENT});
    if (length <= 0) return {};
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

namespace {

ParentDirectory findParentDirectory(const std::string& path, const Failures& failures) {
    if (path.empty()) {
        failures.fail(RunError{error::badFileName});
        return {};
    }
    std::deque<std::string> pending = componentsOf(path);
    FileDescriptor directory = openDirectory(path.front() == '/' ? "/" : ".", failures);
    int links = 0;
    while (!pending.empty() && !failures.failed()) {
        std::string component = std::move(pending.front());
        pending.pop_front();
        const bool last = pending.empty();
        FileDescriptor entry(
            openat(directory.get(), component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry.open()) {
            if (errno == ENOENT && last) return {readable(std::move(directory)), component};
            failures.fail(
                RunError{errno == ENOENT ? error::pathNotFound : errorCodeFor(errno), errno, path});
            return {};
        }
        struct stat info {};
        if (fstat(entry.get(), &info) != 0) {
            failures.fail(RunError{errorCodeFor(errno), errno, path});
            return {};
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > maxLinks) {
                failures.fail(RunError{error::pathNotFound, ELOOP, path});
                return {};
            }
            const std::string target = trustedLinkTarget(entry.get(), component, info, failures);
            if (failures.failed()) return {};
            std::deque<std::string> rest = componentsOf(target);
            pending.insert(pending.begin(), rest.begin(), rest.end());
            if (target.front() == '/') directory = openDirectory("/", failures);
            continue;
        }
        if (last && component != "..") return {readable(std::move(directory)), component};
        if (!S_ISDIR(info.st_mode)) {
            failures.fail(RunError{error::pathNotFound, ENOTDIR, path});
            return {};
        }
        directory = std::move(entry);
    }
    // The path, or the link it ends in, names a directory.
    if (!failures.failed()) failures.fail(RunError{error::accessDenied, EISDIR, path});
    return {};
}

}  // namespace

ParentDirectory openParentDirectory(const std::string& path) {
    return findParentDirectory(path, Failures(nullptr));
}

std::optional<ParentDirectory> openParentDirectoryIfCan(const std::string& path) {
    bool failed = false;
    ParentDirectory found = findParentDirectory(path, Failures(&failed));
    if (failed) return std::nullopt;
    return found;
}

}  // namespace daytally
