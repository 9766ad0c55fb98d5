#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/run_error.h"
#include "console/console.h"
#include "driver/options.h"

namespace daytally {

// The configuration files of a board run, as named: two or more arguments, each naming a
// configuration file that exists (matched as a single run's argument is), those that lead to the
// same file counted once. Nothing where any argument names none: the arguments are then one name
// joined by blanks, as a DOS command tail is.
std::optional<std::vector<std::string>> boardConfigurations(int argc, const char* const* argv);

// One run over several nodes: each node's configuration read and its log scanned as in its
// own run, one after the other into the one ACTSCAN.DAT, and one bulletin for the board at the
// first node's display path (or --bulletin's). Failures leave as RunError for the trap; `note`
// tells it what the run was at.
void runBoard(const std::vector<std::string>& configurations, Console& console, const Clock& clock,
              FailureNote& note, const CommandOptions& options = {});

}  // namespace daytally
