#pragma once

namespace daytally {

// Runs in the same current directory take turns on the scan file.
class ScanLock {
 public:
    ScanLock();
    ~ScanLock();
    ScanLock(const ScanLock&) = delete;
    ScanLock& operator=(const ScanLock&) = delete;

 private:
    int fd_ = -1;
};

}  // namespace daytally
