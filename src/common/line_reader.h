#pragma once

#include <sys/types.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_descriptor.h"
#include "common/file_lock.h"

namespace daytally {

// Reads a text file line by line. A line ends at CR LF, at a CR alone or at an LF alone, so files
// from DOS, old Macs and POSIX tools all read alike: "a\n\rb" is "a", "" and "b" (the LF ends "a",
// the CR an empty line), while "a\r\nb" is "a" and "b". A last line without an end is still a
// line, and byte 26 ends the file. A line longer than maxLineLength is one line of its first
// maxLineLength bytes: the rest is dropped, never read as a line, so memory stays bounded. A
// regular file is read up to the size it had when it was opened (an empty one, as pseudo-files show
// themselves, to its end): what is appended meanwhile waits for the next reading.
class LineReader {
 public:
    static constexpr std::size_t maxLineLength = 64 * 1024;
    // What one read asks of the file: large, for a log that may be gigabytes.
    static constexpr std::size_t defaultBlockSize = 256 * 1024;

    // Opens the file (errors as openForReading; a FIFO waits for its writer) and owns its
    // descriptor.
    explicit LineReader(std::string_view name);
    // Reads the file opened by its owner, whose descriptor it now owns.
    explicit LineReader(FileDescriptor file);
    // Reads the open file `fd` (not owned) from its beginning, whatever its offset, to its end.
    explicit LineReader(int fd) : LineReader(fd, 0, -1) {}
    // Reads the `length` bytes of the open file `fd` (not owned) from `start` on, whatever its
    // offset (to its end where `length` is -1), `blockSize` bytes at a time at most: a reader
    // that keeps many of these open keeps its memory small with small blocks.
    LineReader(int fd, off_t start, off_t length, std::size_t blockSize = defaultBlockSize);
    // What the file is to the SysOp ("activity log NODE1.LOG"), for the words of a failure.
    void describeAs(std::string subject) { subject_ = std::move(subject); }
    // Called before a read that would wait (a FIFO or a device with nothing to read yet), so
    // that whoever shows progress can show it as it stands first.
    void beforeWaiting(std::function<void()> hook) { beforeWaiting_ = std::move(hook); }
    // Called before every read from the file.
    void beforeReading(std::function<void()> hook) { beforeReading_ = std::move(hook); }
    // A FIFO or device whose writer gives no byte this long fails the reading with 24 (60 s
    // unless a test makes it shorter).
    void giveUpAfter(std::chrono::milliseconds bound) { stallBound_ = bound; }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() = default;

    // True when another line follows. Asked for every line: what it nearly always finds, a line
    // begun in the bytes read, is asked inline.
    bool moreLines() { return (begin_ < end_ && !skipLf_ && !dropRest_) || moreLinesFromFile(); }
    // The next line, valid until the next call; error 62 past the last line.
    std::string_view readLine();
    // The next line into `line` (valid until the next call), or false past the last line.
    bool nextLine(std::string_view& line) {
        if (!moreLines()) return false;
        line = takeLine();
        return true;
    }
    // True when the next line, if any, stands whole in what has been read: reading it moves
    // none of the lines handed out before.
    bool nextLineBuffered() const {
        if (begin_ >= end_ || dropRest_) return false;
        // More than the longest line and its end are left: nothing is read before the next line.
        if (end_ - begin_ > maxLineLength + 1) return true;
        const std::size_t start = skipLf_ && buffer_[begin_] == '\n' ? begin_ + 1 : begin_;
        return start < end_ && nextEnd(start, end_) < end_;
    }
    void close();

    int fd() const { return fd_; }

 private:
    bool fill();
    bool moreLinesFromFile();
    // The line that moreLines() has found to follow: up to the first CR or LF. Nearly every
    // line ends in the bytes read within the longest line's length: that is taken here, inline,
    // and the rest by takeLineFromFile.
    std::string_view takeLine() {
        const std::size_t at = nextEndInWords(begin_, end_);
        if (at == end_ || at - begin_ > maxLineLength) [[unlikely]]
            return takeLineFromFile();
        const std::string_view line(buffer_.get() + begin_, at - begin_);
        passLineEnd(at);
        return line;
    }
    std::string_view takeLineFromFile();
    // Where the first CR or LF at `from` or after it lies, or `limit` when there is none before
    // it.
    std::size_t nextEnd(std::size_t from, std::size_t limit) const {
        return std::min(nextEndInWords(from, limit), limit);
    }
    // The same, but that an end found in the last word looked at may lie past `limit`. Up to
    // the bytes read none does, as their line ends alone are marked.
    std::size_t nextEndInWords(std::size_t from, std::size_t limit) const {
        std::size_t word = from / 64;
        std::uint64_t ends = ends_[word] & (~std::uint64_t{0} << (from % 64));
        while (ends == 0) {
            if (++word * 64 >= limit) return limit;
            ends = ends_[word];
        }
        return word * 64 + static_cast<std::size_t>(std::countr_zero(ends));
    }
    // Moves past the line end at `at`, and past the LF of a CR LF where it has been read;
    // otherwise whoever asks for the next line looks for it.
    void passLineEnd(std::size_t at) {
        std::size_t next = at + 1;
        if (buffer_[at] == '\r') {
            if (next == end_) {
                skipLf_ = true;
            } else if (buffer_[next] == '\n') {
                ++next;
            }
        }
        begin_ = next;
    }
    bool dropRest();
    ssize_t readMore(char* into, std::size_t room);
    void awaitWriter();

    FileDescriptor owned_;  // the file opened by name
    int fd_ = -1;
    std::string subject_;
    std::function<void()> beforeWaiting_;
    std::function<void()> beforeReading_;
    bool mayWait_ = false;  // not a regular file: a read may wait for its writer
    std::chrono::milliseconds stallBound_ = longestWait;
    std::size_t blockSize_;  // the most one read asks for
    std::size_t room_;       // a block and the longest line
    // Left unfilled when made: a reader of five lines touches no more than the pages it reads into.
    std::unique_ptr<char[]> buffer_;
    std::unique_ptr<std::uint64_t[]> ends_;  // bit i of word w: buffer_[64 w + i] ends a line
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    off_t position_ = 0;     // the offset in the file of buffer_[end_]
    off_t sizeAtOpen_ = -1;  // the offset where this reading ends; -1: no end known
    bool eof_ = false;       // no more bytes will come from the file
    bool skipLf_ = false;    // the last line ended at a CR whose LF may follow
    bool dropRest_ = false;  // the last line was cut at maxLineLength: its rest is not a line
};

}  // namespace daytally
