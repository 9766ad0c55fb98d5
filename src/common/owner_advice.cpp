/*
 * Turns a refused file operation into words that tell the user who owns the file or directory and
 * which command would let the run go on. The public functions take the owner and mode from a stat
 * result, compare them with the effective user, and build the sentence from shared helpers for
 * names, paths and quoting. Where permissions do not explain the failure, they give back the plain
 * system error or no advice. Nothing here changes a file; the commands are only text.
 */
#include "common/owner_advice.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "common/file_system.h"

namespace daytally {

namespace {

// The path of what a descriptor has open (a link itself, for a descriptor of the link), as the
// system tells it; empty where it cannot.
std::string descriptorPath(int fd) {
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    // A pipe or socket shows a target such as "pipe:[4711]", which is no path, so only a leading
    // slash is accepted. readlink adds no terminating null, hence the string is built from the
    // length.
    if (length <= 0 || target[0] != '/') return {};
    return std::string(target, static_cast<std::size_t>(length));
}

// The file's full path, for a command to be typed anywhere: its directory's path as the system
// has it, or the name alone where that cannot be told.
std::string fullPath(int directory, const std::string& name) {
    if (!name.empty() && name.front() == '/') return name;
    // AT_FDCWD is a special value and not an open descriptor, so it has no entry under
    // /proc/self/fd.
    const std::string base = directory == AT_FDCWD ? currentDirectory() : descriptorPath(directory);
    if (base.empty() || base == ".") return name;
    // Under the root no second slash is added: "/" and "a" give "/a", "/srv" and "a" give
    // "/srv/a".
    return base == "/" ? "/" + name : base + "/" + name;
}

std::string lastComponent(const std::string& name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Whether this user is in the group of `info`.
bool inGroupOf(const struct stat& info) {
    // The effective group is compared on its own, since getgroups need not include it in its list.
    bool inGroup = info.st_gid == getegid();
    // With size 0, getgroups only returns the count; the second call fills the list, which is used
    // only if it still has that length.
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<std::size_t>(count) : 0);
    if (count > 0 && getgroups(count, groups.data()) == count) {
        for (const gid_t group : groups)
            inGroup = inGroup || group == info.st_gid;
    }
    return inGroup;
}

// Whether the mode bits that apply to this user give write permission.
bool modeLetsWrite(const struct stat& info) {
    const uid_t user = geteuid();
    if (user == 0) return (info.st_mode & 0222) != 0;
    // The first class that fits decides alone, as in the kernel: with mode 0466 the owner may not
    // write although everyone else may.
    if (info.st_uid == user) return (info.st_mode & S_IWUSR) != 0;
    return (info.st_mode & (inGroupOf(info) ? S_IWGRP : S_IWOTH)) != 0;
}

// The words for a file or directory whose mode keeps this user from `doing` it (read, enter,
// write), with what lets the run go on: the permission for its group where the user is in it;
// otherwise, for reading, for everyone, and for writing a directory, the directory given to the
// user (everyone's write permission would let anybody replace the bulletin).
std::string modeAdvice(const std::string& what, const std::string& path, const struct stat& info,
                       const std::string& doing, char permission) {
    char mode[8];
    // The mask drops the file type, so 0100640 is shown as "0640"; four digits and the null fit in
    // the 8 bytes.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    const uid_t user = geteuid();
    const std::string runner = userName(user);
    std::string words = what + " belongs to " + userName(info.st_uid) + ", mode " + mode +
                        ", and may not be " + doing + " by " + runner + ": ";
    const std::string word = shellWord(path);
    // An owner can run chmod on the file without help, so this case comes before the group and
    // needs no other user.
    if (info.st_uid == user) return words + "chmod u+" + permission + " " + word;
    if (inGroupOf(info)) return words + "chmod g+" + permission + " " + word;
    if (permission != 'w')
        return words + "chmod o+" + permission + " " + word + ", or run as its owner";
    return words + "give it to " + runner + " (chown " + chownName(user) + " " + word +
           ") or run as its owner";
}

}  // namespace

bool isRunnersOrRoots(const struct stat& info) {
    return info.st_uid == geteuid() || info.st_uid == 0;
}

// In a sticky directory an entry may be removed or renamed only by its owner, the directory's
// owner or root. With a directory of mode 1777 owned by root and a file of uid 1001, this is true
// for uid 1000 and false for 1001.
bool stickyKeepsOut(const struct stat& directory, const struct stat& file) {
    const uid_t user = geteuid();
    return (directory.st_mode & S_ISVTX) != 0 && user != 0 && file.st_uid != user &&
           directory.st_uid != user;
}

std::string chownName(uid_t uid) {
    const std::string name = userName(uid);
    // Relies on the "uid " prefix that userName() gives a user without an entry: "uid 1234"
    // becomes "1234", which chown accepts. The two must change together.
    return name.starts_with("uid ") ? std::to_string(uid) : name;
}

std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Gives the name as one word for a shell: unchanged if it has only characters from the list,
// otherwise in single quotes. An empty name becomes '' so that it still counts as an argument.
std::string shellWord(const std::string& name) {
    const bool plain = !name.empty() && name.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789_-./+,:@%") == std::string::npos;
    if (plain) return name;
    std::string quoted = "'";
    for (const char c : name) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
            // added and a new one opened: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string userName(uid_t uid) {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 where it knows no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null. The
    // name points into the local buffer and is copied into the returned string.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

RunError writeRefusal(int systemError, int directory, const std::string& name,
                      const struct stat& info) {
    const bool refused = systemError == EACCES || systemError == EPERM;
    // If the mode would let this user write, the refusal has another cause, such as a file system
    // or an attribute, and advice on chmod would mislead; the system error is passed on.
    if (!refused || modeLetsWrite(info)) return RunError{errorCodeFor(systemError), systemError};
    const std::string path = fullPath(directory, name);
    const std::string shown = lastComponent(name);
    const uid_t user = geteuid();
    // Only the owner or root can change the mode, so only they are told to use chmod; others get
    // the advice on ownership.
    if (user == 0 || info.st_uid == user) {
        return failureSaying(
            error::accessDenied,
            shown + " is read-only: make it writable (chmod u+w " + path + ") to have it replaced");
    }
    return failureSaying(error::accessDenied, othersFileAdvice(directory, name, info, false));
}

std::string othersFileAdvice(int directory, const std::string& name, const struct stat& info,
                             bool replaceable) {
    const uid_t user = geteuid();
    const std::string runner = userName(user);
    // The flag selects the reason alone: the run could replace the file but would become its
    // owner, or it cannot write it at all. The remedy is the same for both.
    const std::string what = replaceable ? ", and a run as " + runner + " makes the new one its own"
                                         : " and may not be written by " + runner;
    return lastComponent(name) + " belongs to " + userName(info.st_uid) + what + ": give it to " +
           runner + " (chown " + chownName(user) + " " + fullPath(directory, name) +
           ") or run as its owner";
}

std::string linkAdvice(int link, const struct stat& info) {
    const std::string runner = userName(geteuid());
    const std::string path = descriptorPath(link);
    const std::string shown =
        path.empty() ? std::string("a link on its path") : "the link " + lastComponent(path);
    std::string words = shown + " belongs to " + userName(info.st_uid) + ", and a run as " +
                        runner + " follows only its own links and root's: remove it";
    // Without a path there is no command to offer, and the sentence goes on without one.
    if (!path.empty()) words += " (rm " + path + ")";
    return words + " or make it as " + runner;
}

RunError leftBehind(int systemError, int directory, const std::string& name,
                    const struct stat& info) {
    // A file of the user's own is not a leftover of someone else's run, so the plain error stands.
    if (info.st_uid == geteuid()) return RunError{errorCodeFor(systemError), systemError};
    const std::string owner = userName(info.st_uid);
    return failureSaying(error::accessDenied, lastComponent(name) + " was left by a run as " +
                                                  owner + ": remove it as " + owner + " (rm " +
                                                  fullPath(directory, name) + ")");
}

std::optional<std::string> readAdvice(const std::string& path) {
    if (geteuid() == 0) return std::nullopt;
    const std::string full = path.empty() || path.front() == '/' ? path : fullPath(AT_FDCWD, path);
    // The first directory on the way that may not be entered keeps out everything below it.
    for (auto slash = full.find('/', 1); slash != std::string::npos;
         slash = full.find('/', slash + 1)) {
        const std::string directory = full.substr(0, slash);
        struct stat info {};
        // AT_EACCESS makes the test use the effective user, as the rest of the advice does; by
        // default faccessat takes the real one. errno is read only after faccessat has failed, so
        // it belongs to that call.
        if (stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            faccessat(AT_FDCWD, directory.c_str(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
            return modeAdvice("the directory " + directory, directory, info, "entered", 'x');
    }
    struct stat info {};
    if (stat(full.c_str(), &info) != 0 || faccessat(AT_FDCWD, full.c_str(), R_OK, AT_EACCESS) == 0)
        return std::nullopt;
    return modeAdvice(lastComponent(full), full, info, "read", 'r');
}

std::optional<std::string> directoryWriteAdvice(int directory) {
    struct stat info {};
    // Creating or removing an entry needs both write and search permission on the directory.
    // Testing "." relative to the descriptor asks about the open directory itself, whatever its
    // path is now.
    if (geteuid() == 0 || fstat(directory, &info) != 0 ||
        faccessat(directory, ".", W_OK | X_OK, AT_EACCESS) == 0)
        return std::nullopt;
    const std::string path = descriptorPath(directory);
    if (path.empty()) return std::nullopt;
    return modeAdvice("the directory " + path, path, info, "written", 'w');
}

}  // namespace daytally
