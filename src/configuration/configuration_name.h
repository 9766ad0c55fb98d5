#pragma once

#include <string>

namespace daytally {

// The configuration file named on the command line, as resolveWrittenPath finds it. No name,
// or a name without ".CFG" that names nothing where its ".CFG" file is there, fails at once
// with the words that tell what to type.
std::string findConfigurationFile(const std::string& written);

// Whether `written` names a file, not a directory, that exists as resolveWrittenPath finds it:
// what each argument of a board run must.
bool namesExistingFile(const std::string& written);

}  // namespace daytally
