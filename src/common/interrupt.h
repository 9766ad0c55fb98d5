#pragma once

#include <signal.h>

#include <string>

namespace daytally {

// The signals that end a run at once and cleanly: the registered temporary file is removed, the
// terminal is restored, and the process ends by the same signal.
inline constexpr int interruptSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                           SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU};

// Installs the handler for each of interruptSignals that the process did not receive ignored
// (a run under nohup keeps ignoring a hang-up). SIGXFSZ is ignored: a write beyond the
// file-size limit then fails, and the run reports it like a full disk.
void installInterruptHandlers();
// Called from the signal handler: must be async-signal-safe.
void setInterruptRestore(void (*restore)());
// At most one temporary file is in the making at a time: `name` in the open `directory`.
void registerTemporaryFile(int directory, const std::string& name);
void unregisterTemporaryFile();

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
