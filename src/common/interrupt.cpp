#include "common/interrupt.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace daytally {

// A signal handler can reach only static state; this is the one place that keeps any.
namespace {
// The signals of a fault of the program's own, which another process may send as well.
constexpr int faultSignals[] = {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGTRAP};

char temporaryName[NAME_MAX + 1];
volatile sig_atomic_t temporaryDirectory = -1;
volatile sig_atomic_t haveTemporary = 0;
void (*volatile restoreHook)() = nullptr;
volatile sig_atomic_t lockDirectory = -1;
const char* volatile lockName = nullptr;

void onSignal(int signalNumber) {
    if (haveTemporary) unlinkat(temporaryDirectory, temporaryName, 0);
    if (lockName != nullptr) unlinkat(lockDirectory, lockName, 0);
    if (restoreHook != nullptr) restoreHook();
    // The signal is blocked while its handler runs, so the raised one stays pending and ends the
    // process by default action once the handler returns.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Sent by another process (kill, sigqueue, tgkill), a fault's signal ends the run as any other
// interrupt does; a real fault, or the program's own abort, goes on to its default action
// untouched: the faulting instruction runs again, or abort raises it again.
void onFaultSignal(int signalNumber, siginfo_t* info, void*) {
    const bool sent = info != nullptr && info->si_code <= 0 && info->si_pid != getpid();
    if (sent) onSignal(signalNumber);
    signal(signalNumber, SIG_DFL);
}

bool receivedIgnored(int signalNumber) {
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

sigset_t interruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : interruptSignals())
        sigaddset(&set, s);
    return set;
}
}  // namespace

std::vector<int> interruptSignals() {
    std::vector<int> signals{SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2,
                             SIGXCPU, SIGPROF, SIGVTALRM, SIGIO,   SIGPWR,  SIGSYS,  SIGSTKFLT};
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        signals.push_back(s);
    return signals;
}

void installInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_mask = interruptSet();
    for (const int s : interruptSignals()) {
        if (!receivedIgnored(s)) sigaction(s, &action, nullptr);
    }
    struct sigaction fault {};
    fault.sa_sigaction = onFaultSignal;
    fault.sa_flags = SA_SIGINFO;
    fault.sa_mask = interruptSet();
    for (const int s : faultSignals) {
        if (!receivedIgnored(s)) sigaction(s, &fault, nullptr);
    }
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
}

void setInterruptRestore(void (*restore)()) {
    restoreHook = restore;
}

void registerTemporaryFile(int directory, const std::string& name) {
    // Cleared before the copy and set after it, so a signal in between does not unlink a
    // half-written name. A name too long for the buffer stays unregistered.
    haveTemporary = 0;
    if (name.size() >= sizeof temporaryName) return;
    std::memcpy(temporaryName, name.c_str(), name.size() + 1);
    temporaryDirectory = directory;
    haveTemporary = 1;
}

void unregisterTemporaryFile() {
    haveTemporary = 0;
}

void registerLockFile(int directory, const char* name) {
    // Null while the directory changes, so the handler cannot pair the old name with the new
    // directory.
    lockName = nullptr;
    lockDirectory = directory;
    lockName = name;
}

void unregisterLockFile() {
    lockName = nullptr;
}

InterruptsHeld::InterruptsHeld() {
    // A fault's signal sent meanwhile waits as well; a real fault while they are held still
    // ends the program, as the system does not hold one back.
    sigset_t interrupts = interruptSet();
    for (const int s : faultSignals)
        sigaddset(&interrupts, s);
    sigprocmask(SIG_BLOCK, &interrupts, &previous_);
}

InterruptsHeld::~InterruptsHeld() {
    // Signals that came meanwhile are delivered here; restoring the earlier mask lets holders
    // nest.
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace daytally
