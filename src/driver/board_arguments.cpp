/*
 * Settles whether several arguments hold a slip in one name: it gathers those that name no
 * existing file, rules out the cases that are no slip, and words the failure from the rest.
 */
#include "driver/board_arguments.h"

#include <cerrno>
#include <string>
#include <vector>

#include "configuration/configuration_name.h"
#include "driver/error_trap.h"
#include "driver/run_sequence.h"

namespace daytally {

namespace {

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // For three names, i = 1 adds ", " and i = 2, the last, adds " and ".
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

std::optional<RunError> mistypedBoard(int argc, const char* const* argv) {
    if (argc < 3) return std::nullopt;
    std::vector<std::string> missing;
    for (int i = 1; i < argc; ++i) {
        if (!namesExistingFile(argv[i])) missing.emplace_back(argv[i]);
    }
    const std::string joined = writtenArgument(commandTail(argc, argv));
    // With argc 4, three missing names mean that none exists, so no single one stands out as the
    // slip.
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

}  // namespace daytally
