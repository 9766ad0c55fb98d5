#pragma once

#include <pthread.h>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "scan/daily_counters.h"

namespace daytally {

// Counts the events of the scanned lines on a thread of its own, so that the counting overlaps
// the reading and copying of the log. Lines are copied into one of two batches and handed over
// a batch at a time; the counts come out as countEvents on each line in turn would give them.
// Where no thread can be started, every line is counted at once in place.
class CountingThread {
 public:
    explicit CountingThread(DailyCounters& counters);
    CountingThread(const CountingThread&) = delete;
    CountingThread& operator=(const CountingThread&) = delete;
    // Stops the thread; counts not yet added by finish() are dropped.
    ~CountingThread();

    void count(std::string_view line);
    // Waits until every line handed over is counted and adds the counts to the counters.
    void finish();

    static constexpr std::size_t batchSize = 256 * 1024;

 private:
    struct Batch {
        std::vector<char> bytes;
        std::size_t used = 0;
    };

    static void* threadMain(void* self);
    void countBatches();
    void handOver();
    void stop();

    DailyCounters& counters_;
    DailyCounters counted_{};  // the thread's own until it has ended
    std::array<Batch, 2> batches_;
    std::size_t filling_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool handedOver_ = false;  // batches_[1 - filling_] waits or is being counted
    bool stopping_ = false;
    bool running_ = false;
    pthread_t thread_{};
};

}  // namespace daytally
