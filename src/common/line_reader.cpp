#include "common/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/file_system.h"
#include "common/run_error.h"

namespace daytally {

namespace {
constexpr std::size_t blockSize = 256 * 1024;
constexpr char endOfFileMark = 26;
}  // namespace

LineReader::LineReader(std::string_view name)
    : fd_(openForReading(name)), buffer_(blockSize + maxLineLength + 1) {}

LineReader::LineReader(int fd) : fd_(fd), ownsFd_(false), buffer_(blockSize + maxLineLength + 1) {}

LineReader::~LineReader() {
    close();
}

void LineReader::close() {
    if (fd_ >= 0 && ownsFd_) ::close(fd_);
    fd_ = -1;
}

// Up to `room` bytes at the reader's position; 0 at the end. A borrowed descriptor is read at
// the reader's own offset, as its owner may have moved it.
ssize_t LineReader::readMore(char* into, std::size_t room) {
    ssize_t got;
    do {
        got = ownsFd_ ? ::read(fd_, into, room) : ::pread(fd_, into, room, position_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw RunError{errorCodeFor(errno)};
    return got;
}

// Reads more bytes behind the unread ones; false when the file has none left.
bool LineReader::fill() {
    if (eof_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    ssize_t got = readMore(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) {
        eof_ = true;
        return false;
    }
    const char* mark = static_cast<const char*>(
        std::memchr(buffer_.data() + end_, endOfFileMark, static_cast<std::size_t>(got)));
    if (mark != nullptr) {
        got = mark - (buffer_.data() + end_);
        eof_ = true;
    }
    end_ += static_cast<std::size_t>(got);
    position_ += static_cast<off_t>(got);
    return got > 0;
}

bool LineReader::moreLines() {
    for (;;) {
        if (skipLf_ && begin_ < end_) {
            skipLf_ = false;
            if (buffer_[begin_] == '\n') ++begin_;
        }
        if (begin_ < end_ && !skipLf_) return true;
        if (!fill() && begin_ >= end_) return false;
    }
}

std::string_view LineReader::readLine() {
    if (!moreLines()) throw RunError{error::readPastEnd};
    return takeLine();
}

// The line that moreLines() has found to follow.
std::string_view LineReader::takeLine() {
    // One byte past the longest line is searched too, so a line of exactly maxLineLength
    // followed by its CR comes out whole rather than as a piece and an empty line.
    constexpr std::size_t window = maxLineLength + 1;
    std::size_t searched = 0;  // bytes after begin_ known to hold no CR
    for (;;) {
        const std::size_t available = std::min(end_ - begin_, window);
        const char* from = buffer_.data() + begin_;
        const void* cr = std::memchr(from + searched, '\r', available - searched);
        if (cr != nullptr) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
            begin_ += length + 1;
            skipLf_ = true;
            return {from, length};
        }
        searched = available;
        if (available == window || !fill()) {
            // A piece of an overlong line, or the last line without CR LF.
            const std::size_t length = std::min(available, maxLineLength);
            const std::string_view line(buffer_.data() + begin_, length);
            begin_ += length;
            return line;
        }
    }
}

}  // namespace daytally
