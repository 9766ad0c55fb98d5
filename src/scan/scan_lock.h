#pragma once

#include <fcntl.h>

#include <chrono>

#include "common/file_descriptor.h"
#include "console/console.h"

namespace daytally {

// The two ways of locking, as calls that a test can replace: no file system at hand refuses
// flock the way some network file systems do.
struct LockCalls {
    int (*wholeFile)(int fd, int operation);                 // flock
    int (*record)(int fd, int command, struct flock* lock);  // fcntl with a record lock
};
// The system's own calls.
LockCalls systemLockCalls();

// Runs in the same current directory take turns on the scan file. The turn is a flock on the
// directory itself, which leaves nothing on disk; where the file system refuses flock, it is a
// record lock on the file ACTSCAN.LCK there, which the holder removes when it lets go (a killed
// run leaves it empty and harmless: the next run takes it over). Either ends with the process
// at the latest. Where neither can be had the run fails with 75: it never runs unlocked.
class ScanLock {
 public:
    static constexpr std::chrono::milliseconds defaultWait{60'000};
    static constexpr const char* lockFileName = "ACTSCAN.LCK";

    // Waits up to `wait` for a run that holds the lock, then fails with error 75; the console
    // shows where the run stands before it waits.
    explicit ScanLock(Console& console, std::chrono::milliseconds wait = defaultWait,
                      LockCalls calls = systemLockCalls());
    ~ScanLock();
    ScanLock(const ScanLock&) = delete;
    ScanLock& operator=(const ScanLock&) = delete;

 private:
    enum class Attempt { Locked, Held, Unsupported };
    Attempt lockDirectory();
    Attempt lockRecord();
    int where() const;

    LockCalls calls_;
    FileDescriptor directory_;
    FileDescriptor lockFile_;  // open only while a record lock is held
};

}  // namespace daytally
