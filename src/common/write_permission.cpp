#include "common/write_permission.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_system.h"
#include "common/run_error.h"

namespace daytally {

void requireWritable(const ParentDirectory& where, const struct stat& info) {
    if (faccessat(where.directory.get(), where.name.c_str(), W_OK, AT_EACCESS) != 0)
        throw RunError{errorCodeFor(errno), errno};
    if (geteuid() == 0 && (info.st_mode & 0222) == 0)
        throw failureSaying(error::accessDenied, "is read-only");
}

}  // namespace daytally
