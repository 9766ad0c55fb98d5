#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace daytally {

// For each of a board's activity logs (as resolved paths, in the order of the nodes), the
// index of the first node whose log is the same file, by identity, whatever the names; nothing
// for a node that names its log first or whose log is not there. A log is read once, for the
// first node that names it: two configuration files of one node would count its calls twice.
std::vector<std::optional<std::size_t>> logsNamedBefore(const std::vector<std::string>& logPaths);

}  // namespace daytally
