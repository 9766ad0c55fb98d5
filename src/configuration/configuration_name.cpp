/*
 * Turns the configuration name typed on the command line into a path, or fails with words that say
 * what to type instead. It only looks at what is there and opens nothing.
 */
#include "configuration/configuration_name.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/file_system.h"
#include "common/run_error.h"
#include "common/text.h"

namespace daytally {

namespace {

constexpr std::string_view ending = ".CFG";

// lstat does not follow a link, so a link to nowhere counts as present here, whereas
// namesExistingFile, which uses stat, takes it as absent. ENOENT also comes from a missing
// directory on the way, so failureCode must call it a missing file too.
bool isMissingFile(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) != 0 && errno == ENOENT &&
           failureCode(ENOENT, path) == error::fileNotFound;
}

}  // namespace

bool namesExistingFile(const std::string& written) {
    const std::string path = resolveWrittenPath(written);
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string findConfigurationFile(const std::string& written) {
    if (written.empty())
        throw failureTold(
            error::badFileName,
            "no configuration file named: daytally NODE1.CFG, daytally /C to make one, "
            "or daytally --help");
    const std::string path = resolveWrittenPath(written);
    // Compared in capitals, so "node1.cfg" has its ending already, while a missing "NODE1" is
    // tried as "NODE1.CFG".
    if (!upperCaseText(written).ends_with(ending) && isMissingFile(path)) {
        const std::string withEnding = resolveWrittenPath(written + std::string(ending));
        struct stat info {};
        if (stat(withEnding.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            throw failureSaying(error::fileNotFound,
                                "no such file (" + withEnding + " is there: did you mean it?)");
    }
    // The report's own words say "Use DAYTALLY /C"; the line below it names the Linux command.
    if (isMissingFile(path))
        throw failureSaying(error::fileNotFound, "no such file (daytally /C makes one)");
    return path;
}

}  // namespace daytally
