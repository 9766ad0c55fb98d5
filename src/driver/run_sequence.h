#pragma once

#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/run_error.h"
#include "console/console.h"
#include "driver/options.h"
#include "scan/run.h"

namespace daytally {

// The arguments joined by single blanks, as the command tail the program was given.
std::string commandTail(int argc, const char* const* argv);
// The command tail without its leading blanks, as typed.
std::string writtenArgument(std::string_view tail);

// One whole run for the argument as typed: the creation form for "/C" in any letter case,
// otherwise a normal run with the configuration file that exists as typed, else upper-cased,
// else matched regardless of case. Failures leave as RunError for the trap; `note` tells it
// what the run was at. `options` give the day and the bulletin's path where they are asked for.
void runDaytally(const std::string& written, Console& console, const Clock& clock,
                 FailureNote& note, const CommandOptions& options = {});
void runDaytally(const std::string& written, Console& console, const Clock& clock);

// The day and the bulletin's path the command line asks for, into the run.
void takeOptions(Run& run, const CommandOptions& options);

// Finds and reads the configuration file named `written` (as typed) into the run, as every
// normal run begins.
void readRunConfiguration(Run& run, const std::string& written);

// The status screen of the phases, as every normal run shows it.
void switchToScanPhase(Run& run);
void switchToWritingPhase(Run& run);
void showCompletionBox(Screen& screen);

}  // namespace daytally
