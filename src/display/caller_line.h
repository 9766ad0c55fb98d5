#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "display/caller_fields.h"
#include "display/display_run.h"

namespace daytally {

// Fills the caller fields of one call; false, with the fields untouched, when the pair of lines
// is malformed (a cut that would start before column 1 or have a negative length).
bool callerFieldsFor(std::string_view logonLine, std::string_view signOffLine, SignOffKind kind,
                     CallerFields& fields);

enum class LineForm { Regular, NewUser, Local };

// The caller line of the given form, with its colour codes.
std::string callerLineText(const CallerFields& fields, SignOffKind kind, LineForm form);

// Handles one sign-off line with the line before it: writes zero or one caller line, counts
// it, keeps its logon date in run.logonDate and advances the progress display. A malformed pair is
// skipped without a trace but the progress step, so one odd call cannot sink the bulletin.
void writeCallerLine(DisplayRun& run, std::string_view logonLine, std::string_view signOffLine,
                     SignOffKind kind);

}  // namespace daytally
