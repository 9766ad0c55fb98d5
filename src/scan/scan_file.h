#pragma once

#include <sys/types.h>

#include <span>
#include <string>
#include <vector>

#include "common/file_descriptor.h"
#include "common/file_system.h"

namespace daytally {

inline constexpr const char* scanFileName = "ACTSCAN.DAT";

// True when `path`, as it is opened (letter case, "\" and links resolved), is ACTSCAN.DAT of
// the current directory in some letter case: a file the scan would remove and make anew.
bool namesTheScanFile(const std::string& path);

// Every entry of the current directory that is ACTSCAN.DAT in some letter case.
std::vector<std::string> scanFileNames();

// Makes ACTSCAN.DAT new in the current directory and opens it for writing and reading back.
// Whatever stands under that name in any letter case is removed by name first (a link goes,
// not what it names); the file is then created exclusively, following no link, with the
// permission bits `mode` (the activity log's, so a private log's lines stay private) without
// write permission for group and others, and without the group's bits where its group is not
// that of every log in `logGroups` (a directory's set-group-id bit gives it the directory's). A
// name put back in between, or a directory there, fails with 75; so does a name whose removal
// would take the last name of one of the `keep` files (the run's own configuration or log).
FileDescriptor createScanFile(mode_t mode, std::span<const FileIdentity> keep = {},
                              std::span<const gid_t> logGroups = {});
// Fails as createScanFile would before it writes anything, without removing or making a file:
// a name it must not remove, a directory it may not write, a name it could not remove where the
// new file goes. Hands back the words for the names in another letter case that it would leave
// in place because they are another user's.
std::vector<std::string> probeScanFile(std::span<const FileIdentity> keep = {});

// Cuts the scan file open at `fd` back to its first `length` bytes, where the next write goes:
// by its descriptor, never by its name, so it stays the file this run made.
void cutScanFile(int fd, off_t length);

}  // namespace daytally
