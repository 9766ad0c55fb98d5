#pragma once

#include <sys/types.h>

#include <string_view>

#include "common/follow_limit.h"
#include "common/line_reader.h"
#include "scan/daily_counters.h"

namespace daytally {

// Counts the events of the log's lines from the start line on, on a thread of its own that
// reads the log itself a little behind the scan, so that counting overlaps reading and copying
// and no line has to pass from one processor core to the other. It reads only what the scan
// has taken in, so it counts exactly the lines the scan saw. Where no thread can be started,
// the lines the scan hands over are counted at once in place.
class CountingThread {
 public:
    // `log` has just read the start line. With `onThread` false, counts in place as where no
    // thread can be started.
    CountingThread(DailyCounters& counters, const LineReader& log, bool onThread = true);
    CountingThread(const CountingThread&) = delete;
    CountingThread& operator=(const CountingThread&) = delete;
    // Stops the thread; counts not yet added by finish() are dropped.
    ~CountingThread();

    // The scan has read `line` and taken in the log up to `bytesTaken`.
    void scanned(std::string_view line, off_t bytesTaken) {
        if (!thread_.running()) {
            countInPlace(line);
        } else if (bytesTaken != published_) {
            publish(bytesTaken, false);
        }
    }
    // The scan has read the whole log, up to `bytesTaken`: waits for the counts and adds them
    // to the counters. A read that failed on the thread fails here, with its code.
    void finish(off_t bytesTaken);

 private:
    static void* threadMain(void* self);
    void countInPlace(std::string_view line);
    void publish(off_t bytesTaken, bool final);
    void stop();

    DailyCounters& counters_;
    // What both threads touch stands apart from what the scan writes for every line.
    alignas(64) FollowLimit limit_;
    LineReader reader_;  // made here, so the thread itself never allocates
    alignas(64) DailyCounters counted_{};
    off_t published_ = 0;  // the last bytesTaken published
    QuietThread thread_;
};

}  // namespace daytally
