/*
 * Makes the names of temporary files, recognises them again in a directory and removes those whose
 * runs have ended. A name is a dot, the target's name, a dot and six random letters or digits, so
 * the prefix alone finds a target's leftovers. Whether a leftover may go is decided by its owner
 * and by its lock, which a living run holds. Clearing reports no failure: what cannot be listed,
 * opened or locked is left where it is.
 */
#include "common/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "common/file_descriptor.h"
#include "common/file_lock.h"
#include "common/file_system.h"

namespace daytally {

namespace {

constexpr std::string_view letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t endingLength = 6;

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Random bytes for a name; where the system has none to give, the time and the process tell
// runs apart well enough, as an exclusive create refuses a name that is taken.
void fillRandom(unsigned char* bytes, std::size_t size) {
    // GRND_NONBLOCK gives an error instead of waiting for the system's random pool; an error or a
    // short count leads to the fallback below.
    if (getrandom(bytes, size, GRND_NONBLOCK) == static_cast<ssize_t>(size)) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long state = static_cast<unsigned long long>(now.tv_nsec) ^
                               (static_cast<unsigned long long>(getpid()) << 32) ^
                               static_cast<unsigned long long>(now.tv_sec);
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top byte is taken because the low bits of such a generator repeat after a few steps.
        bytes[i] = static_cast<unsigned char>(state >> 56);
    }
}

// Removes `name` if it is a temporary of this user that no run holds.
void removeIfFinished(int directory, const std::string& name) {
    const FileDescriptor file(openFile(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY));
    if (!file.open()) return;
    struct stat info {};
    // The effective user must own the file, so even root leaves other users' temporaries alone.
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) return;
    // Any result but Taken, a failed lock included, leaves the file in place.
    if (lockWholeFile(file.get(), false) != FileLock::Taken) return;
    // Only while the name is still the file just locked.
    struct stat named {};
    if (fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityOf(named) == identityOf(info)) {
        // The lock is still held here, so a run that has just made this file but not yet locked it
        // finds it lost and tries a fresh name.
        unlinkat(directory, name.c_str(), 0);
    }
}

}  // namespace

std::string temporaryPrefix(std::string_view name, long nameMax) {
    // fpathconf gives -1 for no limit as well as for a failure; 255 stands in for both.
    const std::size_t room = nameMax > 0 ? static_cast<std::size_t>(nameMax) : 255;
    std::size_t keep = name.size();
    if (keep + 2 + endingLength > room) {
        // Two dots and six letters take 8 bytes: with room for 255, a name of 250 bytes keeps 247.
        // Room of 8 or less keeps nothing, as the unsigned subtraction would wrap. name[keep] is
        // the first byte dropped; while it continues a character, the cut moves back to that
        // character's start.
        keep = room > 2 + endingLength ? room - 2 - endingLength : 0;
        // A character of several bytes is not cut in two.
        while (keep > 0 && isContinuationByte(name[keep]))
            --keep;
    }
    std::string prefix(1, '.');
    prefix.append(name.substr(0, keep));
    prefix += '.';
    return prefix;
}

// Nothing here checks that the name is free, so the caller must create the file exclusively and
// try again when it is taken.
std::string temporaryName(std::string_view prefix) {
    unsigned char bytes[endingLength];
    fillRandom(bytes, sizeof bytes);
    std::string name(prefix);
    for (const unsigned char b : bytes)
        name += letters[b % letters.size()];
    return name;
}

bool isTemporaryName(std::string_view entry, std::string_view prefix) {
    // The length is compared first, so for the prefix ".a.log." the entry ".a.log.bak" is refused
    // for its three letters.
    if (entry.size() != prefix.size() + endingLength || !entry.starts_with(prefix)) return false;
    return entry.substr(prefix.size()).find_first_not_of(letters) == std::string_view::npos;
}

std::vector<std::string> temporaryNames(int directory, std::string_view prefix) {
    std::vector<std::string> names;
    // Opened anew because closedir closes the descriptor it was given, and the caller's must stay
    // open.
    const int listing = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return names;
    DIR* dir = fdopendir(listing);
    if (dir == nullptr) {
        close(listing);
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        if (isTemporaryName(entry->d_name, prefix)) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::ranges::sort(names);
    return names;
}

void removeStaleTemporaries(int directory, std::string_view prefix) {
    // The names are all gathered before the first removal, so the listing is not changed while it
    // is being read.
    for (const std::string& name : temporaryNames(directory, prefix))
        removeIfFinished(directory, name);
}

}  // namespace daytally
