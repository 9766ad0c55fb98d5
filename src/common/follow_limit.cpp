/*
 * Lets one thread sleep until another publishes bytes beyond its position, and starts threads with
 * signals blocked.
 */
#include "common/follow_limit.h"

#include <csignal>

namespace daytally {

void FollowLimit::publish(off_t bytes, bool final) {
    const std::lock_guard lock(mutex_);
    limit_ = bytes;
    final_ = final;
    changed_.notify_all();
}

void FollowLimit::stop() {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

off_t FollowLimit::waitBeyond(off_t position) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return limit_ > position || final_ || stopping_; });
    // A stopped follower gets its own position back, even where more bytes were published.
    return stopping_ ? position : limit_;
}

bool QuietThread::start(void* (*run)(void*), void* self) {
    // A new thread inherits its creator's mask, so blocking first leaves no moment when it could
    // take a signal.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    running_ = pthread_create(&thread_, nullptr, run, self) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return running_;
}

void QuietThread::join() {
    if (!running_) return;
    pthread_join(thread_, nullptr);
    running_ = false;
}

}  // namespace daytally
