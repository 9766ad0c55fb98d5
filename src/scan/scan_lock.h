#pragma once

#include <chrono>

#include "console/console.h"

namespace daytally {

// Runs in the same current directory take turns on the scan file: the lock is held on the
// directory itself, so it leaves nothing on disk, and it ends with the process at the latest.
class ScanLock {
 public:
    static constexpr std::chrono::milliseconds defaultWait{60'000};

    // Waits up to `wait` for a run that holds the lock, then fails with error 75; the console
    // shows where the run stands before it waits.
    explicit ScanLock(Console& console, std::chrono::milliseconds wait = defaultWait);
    ~ScanLock();
    ScanLock(const ScanLock&) = delete;
    ScanLock& operator=(const ScanLock&) = delete;

 private:
    int fd_ = -1;
};

}  // namespace daytally
