#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <condition_variable>
#include <mutex>

#include "common/line_reader.h"

namespace daytally {

// How far a thread that reads a file behind its writer (or behind another reader) may go: the
// other side publishes how many bytes are there, and at last that no more will come.
class FollowLimit final : public ReadLimit {
 public:
    FollowLimit() = default;
    FollowLimit(const FollowLimit&) = delete;
    FollowLimit& operator=(const FollowLimit&) = delete;
    ~FollowLimit() = default;

    void publish(off_t bytes, bool final);
    // The follower ends at once, wherever it is.
    void stop();
    off_t waitBeyond(off_t position) override;

 private:
    std::mutex mutex_;
    std::condition_variable changed_;
    off_t limit_ = 0;
    bool final_ = false;
    bool stopping_ = false;
};

// A thread of the program's own that never takes a signal, so that the program's handlers run
// where the program expects them.
class QuietThread {
 public:
    // Starts run(self); false when no thread can be started.
    bool start(void* (*run)(void*), void* self);
    bool running() const { return running_; }
    // Waits for the thread to end, if it runs.
    void join();

 private:
    pthread_t thread_{};
    bool running_ = false;
};

}  // namespace daytally
