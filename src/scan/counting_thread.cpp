/*
 * Counts events either on a second thread that reads the log for itself, or in place when no
 * thread runs. The scan publishes how far it has read, and that limit holds the thread's reader
 * back; finish() publishes the final limit, joins and adds the counts.
 */
#include "scan/counting_thread.h"

#include "common/file_system.h"
#include "common/run_error.h"
#include "scan/event_counting.h"

namespace daytally {

CountingThread::CountingThread(DailyCounters& counters, const LineReader& log, bool onThread)
    : counters_(counters),
      reader_(log.fd(), log.lastLineOffset(), limit_),
      published_(log.bytesTaken()) {
    // The limit is set before the thread starts, so its reader never meets an unset one.
    limit_.publish(published_, false);
    if (onThread) thread_.start(&CountingThread::threadMain, this);
}

CountingThread::~CountingThread() {
    stop();
}

void* CountingThread::threadMain(void* self) {
    auto& thread = *static_cast<CountingThread*>(self);
    // Counted on the thread's own stack, away from what the scan writes.
    DailyCounters counted;
    std::string_view line;
    while (thread.reader_.nextLine(line))
        countEvents(line, counted);
    thread.counted_ = counted;  // read only once the thread is joined
    return nullptr;
}

void CountingThread::countInPlace(std::string_view line) {
    countEvents(line, counters_);
}

void CountingThread::publish(off_t bytesTaken, bool final) {
    published_ = bytesTaken;
    limit_.publish(bytesTaken, final);
}

void CountingThread::finish(off_t bytesTaken) {
    // Lines counted in place are already in the counters.
    if (!thread_.running()) return;
    publish(bytesTaken, true);
    thread_.join();
    // Checked before adding, so a partial count never reaches the counters.
    if (reader_.readFailure() != 0) throw RunError{errorCodeFor(reader_.readFailure())};
    addCounts(counted_, counters_);
}

void CountingThread::stop() {
    if (!thread_.running()) return;
    limit_.stop();
    thread_.join();
}

}  // namespace daytally
