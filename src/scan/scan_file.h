#pragma once

#include <sys/types.h>

namespace daytally {

inline constexpr const char* scanFileName = "ACTSCAN.DAT";

// Makes ACTSCAN.DAT new in the current directory and opens it for writing and reading back.
// Whatever stands under that name in any letter case is removed by name first (a link goes,
// not what it names); the file is then created exclusively, following no link, with the
// permission bits `mode` (the activity log's, so a private log's lines stay private). A name
// put back in between, or a directory there, fails with 75.
int createScanFile(mode_t mode);

}  // namespace daytally
