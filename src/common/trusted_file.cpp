/*
 * Decides by owner, mode and file type whether the run may use a file, and words each refusal with
 * what would mend it. The directory of a path is opened first and the last name is then looked up
 * in that open directory, so both steps speak of the same place. requireTrustedFile is the strict
 * way, asking for the owner and the write bits; lookAtInput and openInput are the lenient one,
 * refusing directories and other users' FIFOs and devices. openInput asks again once the file is
 * open.
 */
#include "common/trusted_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/owner_advice.h"
#include "common/parent_directory.h"
#include "common/run_error.h"

namespace daytally {

namespace {

// Root can hand the file over itself or run as its owner; anyone else is told to have the chown
// done as root, so the words differ by the effective user.
std::string ownerProblem(const struct stat& info, const std::string& name) {
    const uid_t runner = geteuid();
    const std::string owner = userName(info.st_uid);
    std::string words = "belongs to " + owner;
    words += runner == 0 ? ", not to root, who runs it"
                         : ", neither to " + userName(runner) + ", who runs it, nor to root";
    words += ", so it is not used: check what it says, then ";
    if (runner != 0) words += "as root ";
    words += "give it to " + userName(runner) + " (chown " + chownName(runner) + " " +
             shellWord(name) + ")";
    if (runner == 0) words += " or run as " + owner;
    return words;
}

// Needs at least one of the two write bits set, which distrustOf checks first: with neither, the
// last choice would still say "everyone". Mode 664 gives "its group", 666 "its group and
// everyone".
std::string writersProblem(const struct stat& info, const std::string& name) {
    const bool group = (info.st_mode & S_IWGRP) != 0;
    const bool others = (info.st_mode & S_IWOTH) != 0;
    const std::string writers = group && others ? "its group and everyone"
                                : group         ? "its group"
                                                : "everyone";
    return "belongs to " + userName(info.st_uid) + " but may be written by " + writers +
           " as well (mode " + modeText(info.st_mode) + "), so it is not used: chmod go-w " +
           shellWord(name);
}

// Empty words mean no objection. With a default identity as well, nothing stands at the name.
struct Looked {
    FileIdentity identity;
    std::string words;
};

// Follows the path as a file to be written is followed, so that every link on the way is
// asked whose it is, then looks at what the name holds without opening it.
Looked lookAt(const ParentDirectory& where, const std::string& path) {
    struct stat info {};
    if (fstatat(where.directory.get(), where.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return {};
        failOnPath(errno, path);
    }
    // The links on the way were dealt with as the directory was opened, so one found here has come
    // since and is refused rather than followed.
    if (S_ISLNK(info.st_mode)) return {{}, "became a link while the run followed its path"};
    return {identityOf(info), distrustOf(info, path)};
}

// A FIFO or device of another user, which the run does not read.
void refuseOthersInput(const struct stat& info, const std::string& name) {
    // Asked before the owner, or a directory of the runner's own would pass the next line.
    if (S_ISDIR(info.st_mode)) throw RunError{error::accessDenied, EISDIR};
    if (S_ISREG(info.st_mode) || isRunnersOrRoots(info)) return;
    throw failureSaying(error::accessDenied,
                        std::string("is a ") + (S_ISFIFO(info.st_mode) ? "FIFO" : "device") +
                            " of " + userName(info.st_uid) + ", so it is not read: remove it (rm " +
                            shellWord(name) + ") or have root give it to " + userName(geteuid()) +
                            " (chown)");
}

// Keeps the open directory together with the status, so that openInput opens the name in the very
// directory where it was looked at.
struct Input {
    ParentDirectory where;
    struct stat info {};
};

// A file this user may not read, or one in a directory it may not enter: told with whose it is
// and what would let the run read it.
void refuseUnreadable(const std::string& path) {
    // AT_EACCESS asks for the effective user, by whom an open is judged too. Failures other than
    // EACCES, such as a missing file, are left for the later steps to report.
    if (faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0 || errno != EACCES) return;
    if (const auto advice = readAdvice(path)) {
        RunError refused{error::accessDenied, EACCES, path};
        refused.words = *advice;
        throw refused;
    }
}

Input lookAtInputIn(const std::string& path) {
    if (path.empty()) throw RunError{error::badFileName};
    // Comes before the directory is opened, so that a refusal for want of permission can carry the
    // advice.
    refuseUnreadable(path);
    Input input{openParentDirectory(path)};
    if (fstatat(input.where.directory.get(), input.where.name.c_str(), &input.info,
                AT_SYMLINK_NOFOLLOW) != 0)
        failOnPath(errno, path);
    if (S_ISLNK(input.info.st_mode))
        throw failureSaying(error::accessDenied, "became a link while the run followed its path");
    refuseOthersInput(input.info, path);
    return input;
}

}  // namespace

struct stat lookAtInput(const std::string& path) {
    return lookAtInputIn(path).info;
}

FileDescriptor openInput(const std::string& path) {
    const Input input = lookAtInputIn(path);
    // O_NOFOLLOW fails the open if the name has turned into a link since the look, and O_NOCTTY
    // keeps a terminal from becoming the run's controlling one.
    FileDescriptor file(openFile(input.where.directory.get(), input.where.name.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NOCTTY, S_ISFIFO(input.info.st_mode)));
    if (!file.open()) failOnPath(errno, path);
    // What was opened may have been put in after the look.
    struct stat info {};
    // Asks the descriptor, not the name, so the answer is about the file that will be read.
    if (fstat(file.get(), &info) != 0) throw RunError{errorCodeFor(errno), errno};
    refuseOthersInput(info, path);
    return file;
}

std::string distrustOf(const struct stat& info, const std::string& name) {
    // The owner goes first because the chmod that writersProblem advises helps only once the file
    // is the runner's or root's.
    if (!isRunnersOrRoots(info)) return ownerProblem(info, name);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return writersProblem(info, name);
    return {};
}

FileIdentity requireTrustedFile(const std::string& path) {
    if (path.empty()) throw RunError{error::badFileName};
    const ParentDirectory where = openParentDirectory(path);
    Looked looked = lookAt(where, path);
    if (!looked.words.empty()) throw failureSaying(error::accessDenied, std::move(looked.words));
    return looked.identity;
}

}  // namespace daytally
