#pragma once

#include <fcntl.h>

#include <chrono>

#include "common/file_descriptor.h"
#include "common/file_lock.h"
#include "console/console.h"

namespace daytally {

// The lock call, which a test can replace: no file system at hand refuses record locks the way
// some network file systems do.
struct LockCalls {
    int (*record)(int fd, int command, struct flock* lock);  // fcntl with a record lock
};
// The system's own call.
LockCalls systemLockCalls();

// Runs in the same current directory take turns on the scan file. The turn is a write lock on
// the file ACTSCAN.LCK there, which only a user who may write the file can take: it is made
// with the directory's write bits (a group that may write the directory may write it, nobody
// else may even read it), so a user who can only read the directory holds up no run. The holder
// removes it when it lets go, also when a signal ends the run; one that a killed run left is
// empty and harmless: the next run takes it over. Where no lock can be had the run fails with
// 75: it never runs unlocked.
class ScanLock {
 public:
    static constexpr std::chrono::milliseconds defaultWait{60'000};
    static constexpr const char* lockFileName = "ACTSCAN.LCK";

    // Waits up to `wait` for a run that holds the lock, then fails with error 75; while it
    // waits, row 3 of the screen says so, and is put back as it was once the lock comes.
    explicit ScanLock(Console& console, std::chrono::milliseconds wait = defaultWait,
                      LockCalls calls = systemLockCalls());
    ~ScanLock();
    ScanLock(const ScanLock&) = delete;
    ScanLock& operator=(const ScanLock&) = delete;

 private:
    FileLock tryLock();
    FileDescriptor openLockFile(bool& created);
    bool lockRecord(int fd, int& failure);

    LockCalls calls_;
    FileDescriptor directory_;
    FileDescriptor lockFile_;  // open only while the lock is held
};

}  // namespace daytally
