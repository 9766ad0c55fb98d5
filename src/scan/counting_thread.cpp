#include "scan/counting_thread.h"

#include <csignal>
#include <cstdint>
#include <cstring>

#include "scan/event_counting.h"

namespace daytally {

namespace {

using LineLength = std::uint32_t;  // stored before the bytes of each line in a batch

void addCounts(const DailyCounters& from, DailyCounters& to) {
    for (const CountedPhrase& p : countedPhrases)
        to.*p.counter += from.*p.counter;
}

void countLines(const char* bytes, std::size_t used, DailyCounters& counters) {
    for (std::size_t at = 0; at < used;) {
        LineLength length;
        std::memcpy(&length, bytes + at, sizeof length);
        at += sizeof length;
        countEvents(std::string_view(bytes + at, length), counters);
        at += length;
    }
}

}  // namespace

CountingThread::CountingThread(DailyCounters& counters) : counters_(counters) {
    for (Batch& batch : batches_)
        batch.bytes.resize(batchSize);
    // The thread never takes a signal: the program's handlers run where the program expects.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    running_ = pthread_create(&thread_, nullptr, &CountingThread::threadMain, this) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

CountingThread::~CountingThread() {
    stop();
}

void* CountingThread::threadMain(void* self) {
    static_cast<CountingThread*>(self)->countBatches();
    return nullptr;
}

void CountingThread::countBatches() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return handedOver_ || stopping_; });
        if (!handedOver_) return;
        Batch& batch = batches_[1 - filling_];
        lock.unlock();
        countLines(batch.bytes.data(), batch.used, counted_);
        lock.lock();
        batch.used = 0;
        handedOver_ = false;
        changed_.notify_all();
    }
}

// Hands the batch being filled to the thread, once it is done with the other one, and goes on
// filling that other one.
void CountingThread::handOver() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !handedOver_; });
    handedOver_ = true;
    filling_ = 1 - filling_;
    changed_.notify_all();
}

void CountingThread::count(std::string_view line) {
    const std::size_t room = sizeof(LineLength) + line.size();
    if (!running_ || room > batchSize) {
        // Only the thread touches its own counts while it runs.
        countEvents(line, counters_);
        return;
    }
    Batch* batch = &batches_[filling_];
    if (room > batchSize - batch->used) {
        handOver();
        batch = &batches_[filling_];
    }
    const auto length = static_cast<LineLength>(line.size());
    std::memcpy(batch->bytes.data() + batch->used, &length, sizeof length);
    std::memcpy(batch->bytes.data() + batch->used + sizeof length, line.data(), line.size());
    batch->used += room;
}

void CountingThread::finish() {
    if (running_) {
        if (batches_[filling_].used > 0) handOver();
        stop();
    }
    addCounts(counted_, counters_);
    counted_ = DailyCounters{};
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
