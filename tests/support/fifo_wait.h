#pragma once

// Tells when a process or thread is blocked opening a FIFO whose other side nobody has opened
// yet, so that tests can order the two sides without sleeping.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace daytally::testing {

inline std::string taskFile(pid_t pid, pid_t task, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(task) + "/" + name);
    std::string text;
    std::getline(in, text);
    return text;
}

// What the kernel says a task waits in; "wait_for_partner" while it opens a lone FIFO.
inline std::string waitChannel(pid_t pid, pid_t task) {
    return taskFile(pid, task, "wchan");
}

inline bool waitsForFifoPartner(pid_t pid, pid_t task) {
    return waitChannel(pid, task) == "wait_for_partner";
}

inline bool waitsForFifoPartner(pid_t pid) {
    return waitsForFifoPartner(pid, pid);
}

// True where the kernel names what a sleeping task waits in (a child asleep in pause() shows
// a name, not "0"); elsewhere the tests cannot order the two sides.
inline bool waitChannelsKnown() {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        for (;;)
            pause();
    }
    // The state follows the command name in parentheses: S once it sleeps in pause().
    std::string stat;
    do {
        stat = taskFile(child, child, "stat");
    } while (stat.find(") S") == std::string::npos);
    // A task seen asleep may not have reached pause() yet, and then names no channel for a
    // moment: asked again for up to a tenth of a second before the answer counts as none.
    std::string channel;
    for (int attempt = 0; attempt < 100; ++attempt) {
        channel = waitChannel(child, child);
        if (!channel.empty() && channel != "0") break;
        usleep(1000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return !channel.empty() && channel != "0";
}

}  // namespace daytally::testing
