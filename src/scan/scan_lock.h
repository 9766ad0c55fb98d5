#pragma once

#include <fcntl.h>

#include <chrono>

#include "common/file_descriptor.h"
#include "common/file_lock.h"
#include "console/console.h"

namespace daytally {

// Runs in the same current directory take turns on the scan file. The turn is a write lock on
// the file ACTSCAN.LCK there, which only a user who may write the file can take: it is made
// with the directory's write bits (a group that may write the directory may write it, nobody
// else may even read it), so a user who can only read the directory holds up no run. The holder
// removes it when it lets go, also when a signal ends the run; one that a killed run left is
// empty and harmless: the next run takes it over. Where no lock can be had the run fails with
// 75: it never runs unlocked. Only a plain file with one name is a lock, and only one the run
// made itself has its mode or group set: a link of another file at that name would lend the
// run's rights to whoever made it.
class ScanLock {
 public:
    static constexpr std::chrono::milliseconds defaultWait = longestWait;
    static constexpr const char* lockFileName = "ACTSCAN.LCK";

    // Waits up to `wait` for a run that holds the lock, then fails with error 75; while it
    // waits, row 3 of the screen says so, and is put back as it was once the lock comes.
    explicit ScanLock(Console& console, std::chrono::milliseconds wait = defaultWait,
                      LockCalls calls = systemLockCalls());
    ~ScanLock();
    ScanLock(const ScanLock&) = delete;
    ScanLock& operator=(const ScanLock&) = delete;

 private:
    FileLock tryLock(bool& unopenable);
    FileDescriptor openLockFile(bool& created, bool& unopenable);

    LockCalls calls_;
    FileDescriptor directory_;
    FileDescriptor lockFile_;  // open only while the lock is held
};

// Fails as a run in the current directory would on the ACTSCAN.LCK that stands there now (a
// link, a directory, a file with more names than one, one this user may not open), without
// making, changing or locking it; whether another run holds it is not asked.
void probeScanLock();

}  // namespace daytally
