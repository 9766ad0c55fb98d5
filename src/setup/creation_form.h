#pragma once

#include "console/console.h"

namespace daytally {

// The full-screen form that writes a configuration file; ends the run when done.
void runCreationForm(Console& console);

}  // namespace daytally
