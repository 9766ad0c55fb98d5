#pragma once

#include <string>

namespace daytally {

// SIGINT, SIGTERM and SIGHUP end the run at once: the registered temporary file is removed,
// the terminal is restored, and the process ends by the same signal.
void installInterruptHandlers();
// Called from the signal handler: must be async-signal-safe.
void setInterruptRestore(void (*restore)());
// At most one temporary file is in the making at a time.
void registerTemporaryFile(const std::string& path);
void unregisterTemporaryFile();

}  // namespace daytally
