#pragma once

#include <string>

#include "common/run_error.h"
#include "console/screen.h"

namespace daytally {

// The message shown for an error code: the table's text, or the code's number text.
std::string errorMessage(int errorCode);
// Clears the screen in the colours in force and writes the three-line error report.
void reportError(Screen& screen, int errorCode);

// The line that follows the report on standard error: what failed, which file, in the
// system's own words, and where the file was named; empty for out of memory, which ends the
// run without a word.
std::string failureLine(const RunError& failure, const FailureNote& note);
// What the failure line says of the file it names: the failure's own words, the system's, what
// running out of lines means where the note tells it, or the words of the code.
std::string failureWords(const RunError& failure, const FailureNote& note);
// The system's words for an error number, as the shell's tools print them: "no such file or
// directory".
std::string systemWords(int systemError);

}  // namespace daytally
