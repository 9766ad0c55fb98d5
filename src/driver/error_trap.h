#pragma once

#include <string>

#include "console/screen.h"

namespace daytally {

// The message shown for an error code: the table's text, or the code's number text.
std::string errorMessage(int errorCode);
// Clears the screen in the colours in force and writes the three-line error report.
void reportError(Screen& screen, int errorCode);

}  // namespace daytally
