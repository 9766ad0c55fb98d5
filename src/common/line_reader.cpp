#include "common/line_reader.h"

#include <sys/stat.h>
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
    : fd_(openForReading(name)), buffer_(blockSize + maxLineLength + 1) {
    // A log the BBS appends to during the run is read as it stood when the run began. The
    // kernel's pseudo-files show the size 0 whatever they hold: they are read to their end.
    struct stat info {};
    if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        sizeAtOpen_ = info.st_size;
    }
}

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
    if (sizeAtOpen_ >= 0) {
        if (position_ >= sizeAtOpen_) return 0;
        room = std::min(room, static_cast<std::size_t>(sizeAtOpen_ - position_));
    }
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
        if (lf_.at < begin_) lf_ = {begin_, false};
        lf_.at -= begin_;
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

// Where the first LF at or after begin_ lies, or end_ when none is there. What a search learns
// serves the lines after it, so a file of CRs alone is searched for LFs once per buffer.
std::size_t LineReader::nextLf() {
    if (lf_.at < begin_) lf_ = {begin_, false};
    if (!lf_.found && lf_.at < end_) {
        const char* from = buffer_.data() + lf_.at;
        const void* hit = std::memchr(from, '\n', end_ - lf_.at);
        lf_.found = hit != nullptr;
        lf_.at = hit != nullptr
                     ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data())
                     : end_;
    }
    return lf_.found ? lf_.at : end_;
}

// The line that moreLines() has found to follow. The line ends at the first LF or at a CR
// before it; the search for a CR goes no further than that LF (or than the longest line), so
// each byte is looked at once for each of the two.
std::string_view LineReader::takeLine() {
    for (;;) {
        const char* from = buffer_.data() + begin_;
        const std::size_t lf = nextLf();
        const void* cr = std::memchr(from, '\r', std::min(lf - begin_, maxLineLength + 1));
        const std::size_t stop =
            cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) + begin_
                          : lf;
        // A line of exactly maxLineLength followed by its end comes out whole, not as a piece
        // and an empty line.
        if (stop < end_ && stop - begin_ <= maxLineLength) {
            const std::string_view line(from, stop - begin_);
            begin_ = stop + 1;
            skipLf_ = cr != nullptr;
            return line;
        }
        if (stop == end_ && end_ - begin_ <= maxLineLength && fill()) continue;
        // A piece of an overlong line, or the last line without an end.
        const std::string_view line(buffer_.data() + begin_,
                                    std::min(end_ - begin_, maxLineLength));
            begin_ += line.size();
        return line;
    }
}

}  // namespace daytally
