#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace daytally {

// The start of every temporary name beside the file `name`: a dot, the name and a dot; six
// letters or digits follow. The name is cut where it must be for the whole to fit in `nameMax`
// bytes, the file system's limit, so that the longest names can still be replaced.
std::string temporaryPrefix(std::string_view name, long nameMax);
// The prefix and a fresh random ending.
std::string temporaryName(std::string_view prefix);
bool isTemporaryName(std::string_view entry, std::string_view prefix);

// The temporaries of `prefix` in `directory`, in the order of their names.
std::vector<std::string> temporaryNames(int directory, std::string_view prefix);

// Removes the temporaries of `prefix` in `directory` that runs of this user left and no run
// holds any more: each run keeps its own locked until it ends, however it ends, so one that is
// still going is never touched, and another user's files are left alone.
void removeStaleTemporaries(int directory, std::string_view prefix);

}  // namespace daytally
