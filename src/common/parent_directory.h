#pragma once

#include <string>

#include "common/file_descriptor.h"

namespace daytally {

// The directory that holds a file to be written, opened once so that every later step works in
// that same directory whatever is done to the names on the way to it, and the file's name in it.
struct ParentDirectory {
    FileDescriptor directory;
    std::string name;
};

// Opens the directory of `path` ("/" separates directories, letter case already matched).
// Symbolic links on the way and at the end are followed only where they belong to the user
// running the program or to root, as the kernel does in shared sticky directories: anyone who
// may write a shared directory could plant one there. Any other link fails with 75; a missing
// directory with 76; a path that ends in a directory with 75. The name returned is no link.
ParentDirectory openParentDirectory(const std::string& path);

}  // namespace daytally
