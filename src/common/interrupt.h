#pragma once

#include <signal.h>

#include <string>
#include <vector>

namespace daytally {

// The signals that end a run at once and cleanly: the registered temporary file is removed, the
// terminal is restored, and the process ends by the same signal. They are every signal whose
// default action ends the process, but for the faults of the program itself (SIGSEGV and its
// kind), SIGKILL, and the two ignored below; the real-time signals are known only when it runs.
// A fault's signal (SIGSEGV and its kind) that another process sent ends the run as they do.
std::vector<int> interruptSignals();

// Installs the handler for each of interruptSignals that the process did not receive ignored
// (a run under nohup keeps ignoring a hang-up). SIGXFSZ is ignored: a write beyond the
// file-size limit then fails, and the run reports it like a full disk. SIGPIPE is ignored: a
// write to a FIFO whose reader has gone fails with EPIPE, and the run reports it.
void installInterruptHandlers();
// Called from the signal handler: must be async-signal-safe.
void setInterruptRestore(void (*restore)());
// At most one temporary file is in the making at a time: `name` in the open `directory`.
void registerTemporaryFile(int directory, const std::string& name);
void unregisterTemporaryFile();
// The lock file `name` (a text that lives as long as the program) in the open `directory`,
// held by the run: removed as well, so that no run after finds it left.
void registerLockFile(int directory, const char* name);
void unregisterLockFile();

// Holds the interrupt signals off while it lives, so that a step such as making a temporary
// file and registering it is not cut in two.
class InterruptsHeld {
 public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
    sigset_t previous_;
};

}  // namespace daytally
