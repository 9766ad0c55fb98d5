#pragma once

#include <sys/stat.h>

#include "common/parent_directory.h"

namespace daytally {

// A file that is replaced as a whole (the bulletin, a configuration file) is refused where the
// SysOp made it read-only, as it would be if it were opened in place; root, whom no permission
// refuses, goes by the mode bits. `info` is the file's status. Fails with 75 (or the code of
// the check's own failure). In a sticky directory another user's file that the process may
// write is refused too, as the system would refuse putting the new file in its place.
void requireWritable(const ParentDirectory& where, const struct stat& info);

}  // namespace daytally
