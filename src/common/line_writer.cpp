/*
 * Gathers output in a 256 KiB buffer and passes it to a descriptor that its owner opens and
 * closes. Buffered bytes reach the file through flush(), which a write that does not fit calls by
 * itself; the destructor does not, so the owner must flush last. Both ways to the file meet in
 * writeOut(), which returns only when every byte is taken and throws RunError otherwise.
 */
#include "common/line_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "common/file_lock.h"
#include "common/file_system.h"
#include "common/run_error.h"

namespace daytally {

LineWriter::LineWriter(int fd, bool forcedToDisk)
    : fd_(fd), stallBound_(longestWait), forcedToDisk_(forcedToDisk), buffer_(bufferSize) {}

void LineWriter::write(std::string_view bytes) {
    if (bytes.empty()) return;
    // What is buffered goes out first, so the bytes keep their order even when the new ones bypass
    // the buffer.
    if (bytes.size() > bufferSize - used_) flush();
    if (bytes.size() >= bufferSize) {
        // Too big to be worth buffering: straight to the file.
        writeOut(bytes.data(), bytes.size());
        return;
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void LineWriter::writeLineInParts(std::string_view line) {
    write(line);
    write("\r\n");
}

void LineWriter::flush() {
    const std::size_t used = used_;
    // Emptied before the writing: if writeOut() throws, a later flush does not send the same bytes
    // again.
    used_ = 0;
    writeOut(buffer_.data(), used);
}

void LineWriter::writeOut(const char* bytes, std::size_t size) {
    if (size > 0 && beforeWriting_) beforeWriting_();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd_, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            awaitOtherEnd(fd_, POLLOUT, stallBound_, subject_, "its reader read nothing");
            continue;
        }
        if (wrote <= 0) {
            // A write that takes 0 bytes sets no errno, so it is reported as a full disk with
            // system error 0.
            fail(wrote < 0 ? errorCodeFor(errno) : error::diskFull, wrote < 0 ? errno : 0);
        }
        done += static_cast<std::size_t>(wrote);
    }
    // This comes before written_ grows, as the range starts at the old count: a second full buffer
    // covers 262144 up to 524288.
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

void LineWriter::fail(int code, int systemError) const {
    RunError failure{code, systemError};
    failure.subject = subject_;
    throw failure;
}

}  // namespace daytally
