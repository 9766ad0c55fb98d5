#pragma once

#include <string>

#include "console/screen.h"

namespace daytally {

// The screen as plain UTF-8 text: rows 1 to the last non-blank row, trailing blanks removed.
std::string screenAsText(const Screen& screen);

}  // namespace daytally
