#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/run_error.h"
#include "console/console.h"
#include "console/progress.h"
#include "driver/options.h"
#include "scan/node.h"

namespace daytally {

// The arguments joined by single blanks, as the command tail the program was given.
std::string commandTail(int argc, const char* const* argv);
// The command tail without its leading blanks, as typed.
std::string writtenArgument(std::string_view tail);

// The configuration files of a board run, as named: two or more arguments, each naming a
// configuration file that exists (matched as a single run's argument is), those that lead to the
// same file counted once. Nothing where any argument names none: the arguments are then one name
// joined by blanks, as a DOS command tail is.
std::optional<std::vector<std::string>> boardConfigurations(int argc, const char* const* argv);
// The configuration files a run is over, as named: a board's, or the one the command tail
// names (arguments that name one file however often are that file's own run).
std::vector<std::string> runConfigurations(int argc, const char* const* argv);

// One whole run over the configuration files named (as typed): the creation form for a lone
// "/C" in any letter case, otherwise a normal run of one node for each configuration file,
// found as typed, else upper-cased, else matched regardless of case. Failures leave as RunError
// for the trap; `note` tells it what the run was at. `options` give the day and the bulletin's
// path where they are asked for.
void runDaytally(const std::vector<std::string>& configurations, Console& console,
                 const Clock& clock, FailureNote& note, const CommandOptions& options = {});
void runDaytally(const std::string& written, Console& console, const Clock& clock);

// Finds and reads the configuration file named `written` (as typed), as every normal run begins.
BoardNode readRunConfiguration(const std::string& written, FailureNote& note);

}  // namespace daytally
