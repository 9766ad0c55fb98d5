#include "common/write_permission.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_system.h"
#include "common/owner_advice.h"
#include "common/run_error.h"

namespace daytally {

namespace {

// True where the directory is sticky and neither it nor the file `info` is this user's (nor is
// the user root): only they may put another file in its place.
bool stickyRefusesReplacing(const ParentDirectory& where, const struct stat& info) {
    struct stat directory {};
    return fstat(where.directory.get(), &directory) == 0 && stickyKeepsOut(directory, info);
}

}  // namespace

void requireWritable(const ParentDirectory& where, const struct stat& info) {
    if (faccessat(where.directory.get(), where.name.c_str(), W_OK, AT_EACCESS) != 0)
        throw writeRefusal(errno, where.directory.get(), where.name, info);
    if (geteuid() == 0 && (info.st_mode & 0222) == 0)
        throw writeRefusal(EACCES, where.directory.get(), where.name, info);
    // Told now, with whose the file is, rather than as the new file fails to take its place.
    if (stickyRefusesReplacing(where, info))
        throw failureSaying(error::accessDenied,
                            othersFileAdvice(where.directory.get(), where.name, info, false));
}

}  // namespace daytally
