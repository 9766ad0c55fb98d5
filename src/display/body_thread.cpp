/*
 * Turns the scan file into caller lines on a second thread while the scan is still writing it, and
 * keeps them in an unnamed spool file. Opening the scan file starts the thread, each report of
 * written bytes moves the limit given to its reader, and finish joins it and throws what went
 * wrong. Until that join the line strings, buffer and spool belong to the thread. If the scan file
 * or spool cannot be set up, no thread starts and the later calls do nothing.
 */
#include "display/body_thread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/file_system.h"
#include "common/run_error.h"
#include "display/caller_line.h"
#include "display/display_file.h"
#include "display/display_run.h"

namespace daytally {

namespace {
constexpr std::size_t spoolBufferSize = 256 * 1024;
}

BodyThread::BodyThread(const Settings& settings, const Clock& clock)
    : settings_(settings), clock_(clock) {}

BodyThread::~BodyThread() {
    // The thread must end first, since it reads and writes through these two descriptors.
    stop();
    if (scanFile_ >= 0) ::close(scanFile_);
    if (spool_ >= 0) ::close(spool_);
}

// Only a regular scan file is followed, opened again for reading: the very file the scan
// writes, not another one put in its place meanwhile.
void BodyThread::scanFileOpened(const std::string& path, int fd) {
    struct stat written {};
    if (fstat(fd, &written) != 0 || !S_ISREG(written.st_mode)) return;
    // O_NONBLOCK keeps the open from hanging if the path now names a FIFO, which the comparison
    // below then turns down.
    scanFile_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat read {};
    if (scanFile_ < 0 || fstat(scanFile_, &read) != 0 || read.st_dev != written.st_dev ||
        read.st_ino != written.st_ino) {
        return;
    }
#ifdef O_TMPFILE
    spool_ = ::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (spool_ < 0) return;
    reader_ = std::make_unique<LineReader>(scanFile_, 0, limit_);
    previous_.reserve(LineReader::maxLineLength);
    current_.reserve(LineReader::maxLineLength);
    logonDate_.reserve(LineReader::maxLineLength);
    buffer_.resize(spoolBufferSize);
    ahead_ = thread_.start(&BodyThread::threadMain, this);
}

void BodyThread::scanFileWritten(off_t bytes, bool final) {
    if (thread_.running()) limit_.publish(bytes, final);
}

void* BodyThread::threadMain(void* self) {
    static_cast<BodyThread*>(self)->makeLines();
    return nullptr;
}

// The loop of the writing phase, with lines to the spool and progress counted.
void BodyThread::makeLines() {
    DisplayRun run{settings_, counted_, [this] { ++steps_; }, clock_,
                   [this](std::string_view line) { spoolLine(line); }};
    run.logonDate.swap(logonDate_);
    std::string_view line;
    while (reader_->nextLine(line)) {
        current_.assign(line);
        if (const auto kind = signOffKindOf(current_))
            writeCallerLine(run, previous_, current_, *kind);
        // The swap keeps this line for the next round and reuses the older string's storage.
        previous_.swap(current_);
    }
    flushSpool();
    logonDate_.swap(run.logonDate);
}

void BodyThread::spoolLine(std::string_view line) {
    if (failure_ != 0) return;
    // An 80-character line needs 82 bytes with its CR LF, so it still fits at used_ 262062 and
    // forces a flush at 262063.
    if (line.size() + 2 > buffer_.size() - used_) flushSpool();
    if (line.size() + 2 > buffer_.size()) {
        failure_ = EFBIG;  // cannot be: a caller line is far shorter than the buffer
        return;
    }
    std::memcpy(buffer_.data() + used_, line.data(), line.size());
    std::memcpy(buffer_.data() + used_ + line.size(), "\r\n", 2);
    used_ += line.size() + 2;
}

void BodyThread::flushSpool() {
    for (std::size_t done = 0; done < used_ && failure_ == 0;) {
        const ssize_t wrote = ::write(spool_, buffer_.data() + done, used_ - done);
        if (wrote < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a full disk; retrying it could loop forever.
        if (wrote <= 0) {
            failure_ = wrote < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(wrote);
        spoolSize_ += wrote;
    }
    used_ = 0;
}

void BodyThread::finish() {
    if (!thread_.running()) return;
    thread_.join();
    if (reader_->readFailure() != 0) throw RunError{errorCodeFor(reader_->readFailure())};
    if (failure_ != 0) throw RunError{errorCodeFor(failure_)};
}

void BodyThread::stop() {
    if (!thread_.running()) return;
    // Stopped before the join, which might otherwise wait on a reader still expecting bytes.
    limit_.stop();
    thread_.join();
}

}  // namespace daytally
