#pragma once

// Tells what state a process or thread is in (blocked opening a FIFO whose other side nobody
// has opened yet, asleep between tries of a lock), so that tests can wait for the state they
// need rather than for a while.

#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace daytally::testing {

// Asks until `ready()` holds, for at most `bound`; false when the time ran out first.
template <typename Ready>
bool waitUntil(Ready ready, std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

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

// The system call the process is blocked in; -1 while it runs, or once it has ended.
inline long blockedInCall(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return in >> number ? number : -1;
}

// True while the process sleeps for a set time: a run that found its directory's turn held
// sleeps so between tries, and nowhere else.
inline bool sleepsBetweenTries(pid_t pid) {
    const long call = blockedInCall(pid);
    return call == SYS_clock_nanosleep || call == SYS_nanosleep;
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
    const bool asleep =
        waitUntil([&] { return taskFile(child, child, "stat").find(") S") != std::string::npos; });
    // A task seen asleep may not have reached pause() yet, and then names no channel for a
    // moment: asked again for up to a tenth of a second before the answer counts as none.
    std::string channel;
    waitUntil(
        [&] {
            channel = waitChannel(child, child);
            return asleep && !channel.empty() && channel != "0";
        },
        std::chrono::milliseconds(100));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return asleep && !channel.empty() && channel != "0";
}

}  // namespace daytally::testing
