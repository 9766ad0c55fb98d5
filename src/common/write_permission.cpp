#include "common/write_permission.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_system.h"
#include "common/owner_advice.h"
#include "common/run_error.h"

namespace daytally {

void requireWritable(const ParentDirectory& where, const struct stat& info) {
    if (faccessat(where.directory.get(), where.name.c_str(), W_OK, AT_EACCESS) != 0)
        throw writeRefusal(errno, where.directory.get(), where.name, info);
    if (geteuid() == 0 && (info.st_mode & 0222) == 0)
        throw writeRefusal(EACCES, where.directory.get(), where.name, info);
}

}  // namespace daytally
