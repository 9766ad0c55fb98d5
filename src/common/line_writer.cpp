#include "common/line_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "common/file_system.h"
#include "common/run_error.h"

namespace daytally {

namespace {
constexpr std::size_t bufferSize = 256 * 1024;
}

int LineWriter::createFile(const std::string& path, int mode) {
    if (path.empty()) throw RunError{error::badFileName};
    int fd;
    // Non-blocking only so that a FIFO nobody reads fails (68) rather than hanging the run.
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) failOnPath(errno, path);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

LineWriter::LineWriter(int fd, bool forcedToDisk)
    : fd_(fd), forcedToDisk_(forcedToDisk), buffer_(bufferSize) {}

LineWriter::~LineWriter() {
    if (fd_ >= 0) ::close(fd_);
}

void LineWriter::write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (bytes.size() > bufferSize - used_) flush();
    if (bytes.size() >= bufferSize) {
        // Too big to be worth buffering: straight to the file.
        writeOut(bytes.data(), bytes.size());
        return;
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void LineWriter::writeLine(std::string_view line) {
    write(line);
    write("\r\n");
}

void LineWriter::flush() {
    const std::size_t used = used_;
    used_ = 0;
    writeOut(buffer_.data(), used);
}

void LineWriter::writeOut(const char* bytes, std::size_t size) {
    if (failed_) return;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd_, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            failWriting(wrote < 0 ? errorCodeFor(errno) : error::diskFull, wrote < 0 ? errno : 0);
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (forcedToDisk_) startWriteBack(size);
    written_ += static_cast<off_t>(size);
}

// Starts writing the bytes just written to the disk without waiting; where the system cannot,
// the close waits for all of them as before.
void LineWriter::startWriteBack(std::size_t size) {
    if (size == 0) return;
#ifdef SYNC_FILE_RANGE_WRITE
    sync_file_range(fd_, written_, static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
#endif
}

void LineWriter::failWriting(int code, int systemError) {
    failed_ = true;
    if (!holdFailures_) fail(code, systemError);
}

void LineWriter::fail(int code, int systemError) const {
    RunError failure{code, systemError};
    failure.subject = subject_;
    throw failure;
}

int LineWriter::release() {
    flush();
    return std::exchange(fd_, -1);
}

void LineWriter::close(bool sync) {
    if (fd_ < 0) return;
    flush();
    if (sync && fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        fail(errorCodeFor(errno), errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) fail(errorCodeFor(errno), errno);
}

}  // namespace daytally
