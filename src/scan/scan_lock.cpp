#include "scan/scan_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "common/run_error.h"

namespace daytally {

namespace {
constexpr std::chrono::milliseconds pollInterval{50};

enum class Attempt { Locked, Held, Unsupported };

Attempt tryLock(int fd) {
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Attempt::Locked;
        if (errno == EWOULDBLOCK) return Attempt::Held;
        if (errno != EINTR) return Attempt::Unsupported;
    }
}
}  // namespace

ScanLock::ScanLock(Console& console, std::chrono::milliseconds wait) {
    do {
        fd_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    // A current directory that cannot be opened for reading, or a file system without locks,
    // leaves the run unlocked, as it would have been without the lock.
    if (fd_ < 0) return;

    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const Attempt attempt = tryLock(fd_);
        if (attempt == Attempt::Locked) return;
        if (attempt == Attempt::Held) console.presentNow();
        if (attempt == Attempt::Unsupported || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            fd_ = -1;
            if (attempt == Attempt::Unsupported) return;
            throw RunError{error::accessDenied};
        }
        std::this_thread::sleep_for(pollInterval);
    }
}

ScanLock::~ScanLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace daytally
