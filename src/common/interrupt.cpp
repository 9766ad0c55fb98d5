#include "common/interrupt.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace daytally {

// A signal handler can reach only static state; this is the one place that keeps any.
namespace {
char temporaryName[NAME_MAX + 1];
volatile sig_atomic_t temporaryDirectory = -1;
volatile sig_atomic_t haveTemporary = 0;
void (*volatile restoreHook)() = nullptr;

void onSignal(int signalNumber) {
    if (haveTemporary) unlinkat(temporaryDirectory, temporaryName, 0);
    if (restoreHook != nullptr) restoreHook();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

bool receivedIgnored(int signalNumber) {
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
}  // namespace

void installInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : interruptSignals)
        sigaddset(&action.sa_mask, s);
    for (const int s : interruptSignals) {
        if (!receivedIgnored(s)) sigaction(s, &action, nullptr);
    }
    signal(SIGXFSZ, SIG_IGN);
}

void setInterruptRestore(void (*restore)()) {
    restoreHook = restore;
}

void registerTemporaryFile(int directory, const std::string& name) {
    haveTemporary = 0;
    if (name.size() >= sizeof temporaryName) return;
    std::memcpy(temporaryName, name.c_str(), name.size() + 1);
    temporaryDirectory = directory;
    haveTemporary = 1;
}

void unregisterTemporaryFile() {
    haveTemporary = 0;
}

InterruptsHeld::InterruptsHeld() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int s : interruptSignals)
        sigaddset(&interrupts, s);
    sigprocmask(SIG_BLOCK, &interrupts, &previous_);
}

InterruptsHeld::~InterruptsHeld() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace daytally
