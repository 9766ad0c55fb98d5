/*
 * Turns a configuration file name as typed into a path, and words the failure when it leads
 * nowhere. A lone name goes through findConfigurationFile, which throws its failure; for several
 * arguments mistypedBoard returns one for the caller to throw. Neither opens a file.
 */
#include "driver/configuration_name.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "common/file_system.h"
#include "common/run_error.h"
#include "common/text.h"
#include "driver/error_trap.h"
#include "driver/run_sequence.h"

namespace daytally {

namespace {

constexpr std::string_view ending = ".CFG";

// lstat does not follow links, so a link whose target is gone counts as present here. ENOENT also
// comes from a missing directory on the way, hence the second test on the code.
bool isMissingFile(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) != 0 && errno == ENOENT &&
           failureCode(ENOENT, path) == error::fileNotFound;
}

// As a board run takes an argument: a file, not a directory, that exists as resolveWrittenPath
// finds it.
bool namesExistingFile(const std::string& written) {
    const std::string path = resolveWrittenPath(written);
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

// Gives a failure only when some arguments name files and others do not. With A.CFG there and
// B.CFG not, it says "B.CFG does not exist, so the arguments were read as one name".
std::optional<RunError> mistypedBoard(int argc, const char* const* argv) {
    if (argc < 3) return std::nullopt;
    std::vector<std::string> missing;
    for (int i = 1; i < argc; ++i) {
        if (!namesExistingFile(argv[i])) missing.emplace_back(argv[i]);
    }
    const std::string joined = writtenArgument(commandTail(argc, argv));
    // With every argument missing, or with the joined words naming a file ("my node.cfg"), the
    // arguments are taken as one name and there is nothing to tell here.
    if (missing.empty() || missing.size() == static_cast<std::size_t>(argc - 1) ||
        namesExistingFile(joined))
        return std::nullopt;
    RunError failure{error::fileNotFound, ENOENT};
    failure.subject = "configuration file " + joined;
    failure.words = systemWords(ENOENT) + ": " + listed(missing) +
                    (missing.size() == 1 ? " does" : " do") +
                    " not exist, so the arguments were read as one name";
    return failure;
}

std::string findConfigurationFile(const std::string& written) {
    if (written.empty())
        throw failureTold(
            error::badFileName,
            "no configuration file named: daytally NODE1.CFG, daytally /C to make one, "
            "or daytally --help");
    const std::string path = resolveWrittenPath(written);
    // For NODE1 with only NODE1.CFG there, the failure names that file but the run still ends: the
    // ending is never added silently.
    if (!upperCaseText(written).ends_with(ending) && isMissingFile(path)) {
        const std::string withEnding = resolveWrittenPath(written + std::string(ending));
        struct stat info {};
        if (stat(withEnding.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            throw failureSaying(error::fileNotFound,
                                "no such file (" + withEnding + " is there: did you mean it?)");
    }
    // The report's own words say "Use DAYTALLY /C"; the line below it names the Linux command.
    if (isMissingFile(path))
        throw failureSaying(error::fileNotFound, systemWords(ENOENT) + " (daytally /C makes one)");
    return path;
}

}  // namespace daytally
