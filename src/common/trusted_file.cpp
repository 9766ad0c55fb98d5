/*
 * Judges a file by its owner and its write bits, and words a refusal together with the command
 * that mends it. requireTrustedFile opens the parent directory, looks the name up inside it, and
 * hands the status to distrustOf; empty words mean the file passes. The file itself is not opened
 * here, so the identity goes back to the caller to check against what it opens later.
 */
#include "common/trusted_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/owner_advice.h"
#include "common/parent_directory.h"
#include "common/run_error.h"

namespace daytally {

namespace {

// The mask drops the file type bits: 0100664 becomes 0664.
std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Used once the owner is known to be neither the runner nor root. Giving a file away takes root,
// hence the extra words for other runners.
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

std::string writersProblem(const struct stat& info, const std::string& name) {
    const bool group = (info.st_mode & S_IWGRP) != 0;
    const bool others = (info.st_mode & S_IWOTH) != 0;
    // distrustOf calls this with at least one of the two bits set, so the last case can only mean
    // others. Mode 0664 gives "its group".
    const std::string writers = group && others ? "its group and everyone"
                                : group         ? "its group"
                                                : "everyone";
    return "belongs to " + userName(info.st_uid) + " but may be written by " + writers +
           " as well (mode " + modeText(info.st_mode) + "), so it is not used: chmod go-w " +
           shellWord(name);
}

struct Looked {
    FileIdentity identity;
    std::string words;
};

// Follows the path as a file to be written is followed, so that every link on the way is
// asked whose it is, then looks at what the name holds without opening it.
Looked lookAt(const ParentDirectory& where, const std::string& path) {
    struct stat info {};
    if (fstatat(where.directory.get(), where.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // A missing file is no refusal: words stay empty and the identity stays at its default.
        if (errno == ENOENT) return {};
        failOnPath(errno, path);
    }
    if (S_ISLNK(info.st_mode)) return {{}, "became a link while the run followed its path"};
    return {identityOf(info), distrustOf(info, path)};
}

}  // namespace

std::string distrustOf(const struct stat& info, const std::string& name) {
    // The owner comes first: advice to change the mode would not help while the file belongs to
    // someone else.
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
