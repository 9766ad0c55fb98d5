#include "scan/counting_thread.h"

#include "common/file_system.h"
#include "common/run_error.h"
#include "scan/event_counting.h"

namespace daytally {

namespace {

void addCounts(const DailyCounters& from, DailyCounters& to) {
    for (const CountedPhrase& p : countedPhrases)
        to.*p.counter += from.*p.counter;
}

}  // namespace

CountingThread::CountingThread(DailyCounters& counters, const LineReader& log, bool onThread)
    : counters_(counters),
      reader_(log.fd(), log.lastLineOffset(), limit_),
      published_(log.bytesTaken()) {
    limit_.publish(published_, false);
    running_ = onThread && startQuietThread(thread_, &CountingThread::threadMain, this);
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
    if (!running_) return;
    publish(bytesTaken, true);
    pthread_join(thread_, nullptr);
    running_ = false;
    if (reader_.readFailure() != 0) throw RunError{errorCodeFor(reader_.readFailure())};
    addCounts(counted_, counters_);
}

void CountingThread::stop() {
    if (!running_) return;
    limit_.stop();
    pthread_join(thread_, nullptr);
    running_ = false;
}

}  // namespace daytally
