#include "common/interrupt.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace daytally {
namespace {

bool ignored(int signalNumber) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

// In a child process, whose signal handling the test may change: a signal received ignored
// (nohup) stays ignored, every other one of the list is handled, and SIGXFSZ is ignored.
TEST(InstallInterruptHandlers, KeepsWhatArrivedIgnored) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGHUP, SIG_IGN);
        signal(SIGUSR1, SIG_IGN);
        installInterruptHandlers();
        bool right = ignored(SIGHUP) && ignored(SIGUSR1) && ignored(SIGXFSZ);
        for (const int s : interruptSignals()) {
            struct sigaction current {};
            sigaction(s, nullptr, &current);
            if (s != SIGHUP && s != SIGUSR1)
                right = right && current.sa_handler != SIG_IGN && current.sa_handler != SIG_DFL;
        }
        _exit(right ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Each handled signal ends the process by that same signal once the temporary is removed.
TEST(InstallInterruptHandlers, EndsByTheSameSignal) {
    for (const int s : interruptSignals()) {
        const pid_t child = fork();
        if (child == 0) {
            installInterruptHandlers();
            raise(s);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == s) << s;
    }
}

}  // namespace
}  // namespace daytally
