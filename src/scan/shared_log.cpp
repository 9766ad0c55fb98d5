/*
 * Takes each path's file identity in turn and looks for the first equal one among those gathered
 * before it.
 */
#include "scan/shared_log.h"

#include <sys/stat.h>

#include "common/file_system.h"

namespace daytally {

std::vector<std::optional<std::size_t>> logsNamedBefore(const std::vector<std::string>& logPaths) {
    std::vector<std::optional<FileIdentity>> files;
    std::vector<std::optional<std::size_t>> before;
    for (const std::string& path : logPaths) {
        struct stat info {};
        files.push_back(stat(path.c_str(), &info) == 0 ? std::optional(identityOf(info))
                                                       : std::nullopt);
        std::optional<std::size_t> first;
        // A failed stat skips the search, as two empty entries would compare equal. The bound
        // leaves out the path's own entry: files A, B, A give nothing, nothing, 0.
        for (std::size_t earlier = 0; files.back() && earlier + 1 < files.size(); ++earlier) {
            if (files[earlier] == files.back()) {
                first = earlier;
                break;
            }
        }
        before.push_back(first);
    }
    return before;
}

}  // namespace daytally
