#pragma once

#include <optional>

#include "common/run_error.h"

namespace daytally {

// Two or more arguments of which some, not all, name configuration files that exist are one
// name joined by blanks, as a DOS command tail is. Where that name is no file either, the
// failure of the run, which names the arguments that do not exist: most likely a slip in one
// of a board's names. Nothing otherwise. `argv[0]` is the program (or the option before them).
std::optional<RunError> mistypedBoard(int argc, const char* const* argv);

}  // namespace daytally
