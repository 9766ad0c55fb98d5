#include "common/line_reader.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "common/file_system.h"
#include "common/line_ends.h"
#include "common/run_error.h"

namespace daytally {

namespace {
constexpr std::size_t roomFor(std::size_t blockSize) {
    return blockSize + LineReader::maxLineLength + 1;
}
// The line ends are marked 64 bytes at a time; the last word may reach past the bytes read.
constexpr std::size_t overRead = 64;
constexpr char endOfFileMark = 26;
}  // namespace

LineReader::LineReader(std::string_view name) : LineReader(openForReading(name)) {}

LineReader::LineReader(FileDescriptor file)
    : owned_(std::move(file)),
      fd_(owned_.get()),
      blockSize_(defaultBlockSize),
      room_(roomFor(defaultBlockSize)),
      buffer_(std::make_unique_for_overwrite<char[]>(room_ + overRead)),
      ends_(std::make_unique_for_overwrite<std::uint64_t[]>(room_ / 64 + 1)) {
    // A log the BBS appends to during the run is read as it stood when the run began. The
    // kernel's pseudo-files show the size 0 whatever they hold: they are read to their end.
    struct stat info {};
    if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        sizeAtOpen_ = info.st_size;
    }
    mayWait_ = fstat(fd_, &info) == 0 && !S_ISREG(info.st_mode);
}

LineReader::LineReader(int fd, off_t start, off_t length, std::size_t blockSize)
    : fd_(fd),
      blockSize_(blockSize),
      room_(roomFor(blockSize)),
      buffer_(std::make_unique_for_overwrite<char[]>(room_ + overRead)),
      ends_(std::make_unique_for_overwrite<std::uint64_t[]>(room_ / 64 + 1)),
      position_(start),
      sizeAtOpen_(length < 0 ? -1 : start + length) {}

void LineReader::close() {
    owned_.reset();
    fd_ = -1;
}

// Up to `room` bytes at the reader's position; 0 at the end. A borrowed descriptor is read at
// the reader's own offset, as its owner may have moved it.
ssize_t LineReader::readMore(char* into, std::size_t room) {
    if (beforeReading_) beforeReading_();
    ssize_t got;
    if (sizeAtOpen_ >= 0) {
        if (position_ >= sizeAtOpen_) return 0;
        room = std::min(room, static_cast<std::size_t>(sizeAtOpen_ - position_));
    }
    if (mayWait_) awaitWriter();
    do {
        got = owned_.open() ? ::read(fd_, into, room) : ::pread(fd_, into, room, position_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        RunError failure{errorCodeFor(errno), errno};
        failure.subject = subject_;
        throw failure;
    }
    return got;
}

// Waits for a byte to read, or the writer's end, showing the progress first.
void LineReader::awaitWriter() {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, 0) != 0) return;
    if (beforeWaiting_) beforeWaiting_();
    awaitOtherEnd(fd_, POLLIN, stallBound_, subject_, "its writer wrote nothing");
}

// Reads more bytes behind the unread ones; false when the file has none left.
bool LineReader::fill() {
    if (eof_) return false;
    std::size_t marked = end_;  // the bytes before it have their line ends marked
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        marked = 0;
    }
    ssize_t got = readMore(buffer_.get() + end_, std::min(room_ - end_, blockSize_));
    if (got == 0) {
        eof_ = true;
        return false;
    }
    const char* mark = static_cast<const char*>(
        std::memchr(buffer_.get() + end_, endOfFileMark, static_cast<std::size_t>(got)));
    if (mark != nullptr) {
        got = mark - (buffer_.get() + end_);
        eof_ = true;
    }
    end_ += static_cast<std::size_t>(got);
    position_ += static_cast<off_t>(got);
    // The last word marked reaches past the bytes read: into bytes of no line end.
    std::memset(buffer_.get() + end_, 0, overRead);
    const std::size_t first = marked / 64;
    markLineEnds(buffer_.get() + first * 64, ends_.get() + first, (end_ + 63) / 64 - first);
    return got > 0;
}

// moreLines() beyond its inline part: past the rest of an overlong line, past a CR whose LF may
// follow, or past the bytes read.
bool LineReader::moreLinesFromFile() {
    for (;;) {
        if (dropRest_ && !dropRest()) return false;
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

// Moves past the rest of an overlong line and its end; false when the file ends first.
bool LineReader::dropRest() {
    for (;;) {
        if (begin_ < end_) {
            const std::size_t at = nextEnd(begin_, end_);
            if (at < end_) {
                dropRest_ = false;
                passLineEnd(at);
                return true;
            }
            begin_ = end_;
        }
        if (!fill()) {
            dropRest_ = false;
            return false;
        }
    }
}

// The same where the line's end is not in the bytes read: more are read, up to the longest line.
std::string_view LineReader::takeLineFromFile() {
    for (;;) {
        const char* from = buffer_.get() + begin_;
        const std::size_t window = std::min(end_ - begin_, maxLineLength + 1);
        const std::size_t length = nextEnd(begin_, begin_ + window) - begin_;
        // A line of exactly maxLineLength followed by its end comes out whole, not as a piece
        // and an empty line.
        if (length < window) {
            passLineEnd(begin_ + length);
            return {from, length};
        }
        if (end_ - begin_ <= maxLineLength && fill()) continue;
        // The first maxLineLength bytes of an overlong line, whose rest the next read drops;
        // or the last line without an end. A fill that found no more bytes may still have moved
        // the unread ones.
        const std::string_view line(buffer_.get() + begin_, std::min(end_ - begin_, maxLineLength));
        begin_ += line.size();
        dropRest_ = begin_ < end_;
        return line;
    }
}

}  // namespace daytally
