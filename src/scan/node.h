#pragma once

#include <optional>
#include <string>

#include "common/file_system.h"
#include "common/run_error.h"
#include "configuration/settings.h"

namespace daytally {

// One node of a run, a single run's only one: its configuration file and its settings.
struct BoardNode {
    std::string configurationName;  // as named on the command line
    std::string configurationPath;  // as the file was found
    FileIdentity configurationFile{};
    Settings settings{};
    FileIdentity activityLog{};  // as the scan opened it
};

// Tells the note that the run is at the scan file, which it names with the current directory
// (the node a failure is about).
void noteScanFile(FailureNote& note);

// Tells the note what the run is at: a file of `node` named on line `line` of its configuration
// file, as written there, and the name it matched: `resolved`, or by default what resolvePath
// finds.
inline void noteFile(FailureNote& note, const BoardNode& node, std::string what, std::string path,
                     int line, std::string atEnd = {}, std::optional<std::string> resolved = {}) {
    const std::string& configuration =
        node.configurationName.empty() ? node.configurationPath : node.configurationName;
    std::string found = foundName(path, resolved ? *resolved : resolvePath(path));
    note = {std::move(what), std::move(path),
            "line " + std::to_string(line) + " of " + configuration, std::move(atEnd),
            std::move(found)};
}

}  // namespace daytally
