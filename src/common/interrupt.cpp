#include "common/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace daytally {

// A signal handler can reach only static state; this is the one place that keeps any.
namespace {
char temporaryPath[4096];
volatile sig_atomic_t haveTemporary = 0;
void (*volatile restoreHook)() = nullptr;

void onSignal(int signalNumber) {
    if (haveTemporary) unlink(temporaryPath);
    if (restoreHook != nullptr) restoreHook();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}
}  // namespace

void installInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, s);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &action, nullptr);
}

void setInterruptRestore(void (*restore)()) {
    restoreHook = restore;
}

void registerTemporaryFile(const std::string& path) {
    haveTemporary = 0;
    if (path.size() >= sizeof temporaryPath) return;
    std::memcpy(temporaryPath, path.c_str(), path.size() + 1);
    haveTemporary = 1;
}

void unregisterTemporaryFile() {
    haveTemporary = 0;
}

}  // namespace daytally
