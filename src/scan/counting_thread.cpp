#include "scan/counting_thread.h"

#include <csignal>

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
      reader_(log.fd(), log.lastLineOffset(), *this),
      published_(log.bytesTaken()),
      limit_(log.bytesTaken()) {
    // The thread never takes a signal: the program's handlers run where the program expects.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    running_ =
        onThread && pthread_create(&thread_, nullptr, &CountingThread::threadMain, this) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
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
    const std::lock_guard lock(thread.mutex_);
    thread.counted_ = counted;
    return nullptr;
}

off_t CountingThread::waitBeyond(off_t position) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return limit_ > position || final_ || stopping_; });
    return stopping_ ? position : limit_;
}

void CountingThread::countInPlace(std::string_view line) {
    countEvents(line, counters_);
}

void CountingThread::publish(off_t bytesTaken, bool final) {
    published_ = bytesTaken;
    const std::lock_guard lock(mutex_);
    limit_ = bytesTaken;
    final_ = final;
    changed_.notify_all();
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
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    pthread_join(thread_, nullptr);
    running_ = false;
}

}  // namespace daytally
