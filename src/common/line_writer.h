#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace daytally {

// Takes one line of text, without its line end.
using LineSink = std::function<void(std::string_view)>;

// Buffered writing of CR LF text lines to an open file descriptor, which its owner closes.
class LineWriter {
 public:
    // A writer of a file that its owner will force to disk hands each full buffer to the disk
    // at once, so that little is left to wait for then.
    explicit LineWriter(int fd, bool forcedToDisk = false);
    // What the file is to the SysOp ("scan file ACTSCAN.DAT"), for the words of a failure.
    void describeAs(std::string subject) { subject_ = std::move(subject); }
    // Called before every write to the file.
    void beforeWriting(std::function<void()> hook) { beforeWriting_ = std::move(hook); }
    // A file opened without blocking (a FIFO or device) whose reader takes no byte this long
    // fails the writing with 24 (60 s unless a test makes it shorter).
    void giveUpAfter(std::chrono::milliseconds bound) { stallBound_ = bound; }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;
    ~LineWriter() = default;

    // Inline where the line and its end fit in the buffer, as nearly every line does: copied
    // in one.
    void writeLine(std::string_view line) {
        if (line.size() + 2 > bufferSize - used_) {
            writeLineInParts(line);
            return;
        }
        char* const at = buffer_.data() + used_;
        std::memcpy(at, line.data(), line.size());
        at[line.size()] = '\r';
        at[line.size() + 1] = '\n';
        used_ += line.size() + 2;
    }
    void write(std::string_view bytes);
    // Writes out the buffer; a short write is error 61.
    void flush();
    // Drops what is buffered and not yet written, for a file cut back by its owner.
    void discard() { used_ = 0; }

 private:
    static constexpr std::size_t bufferSize = 256 * 1024;

    void writeLineInParts(std::string_view line);
    void writeOut(const char* bytes, std::size_t size);

    void startWriteBack(std::size_t size);

    [[noreturn]] void fail(int code, int systemError) const;

    int fd_;
    std::string subject_;
    std::function<void()> beforeWriting_;
    std::chrono::milliseconds stallBound_;
    bool forcedToDisk_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    off_t written_ = 0;  // bytes handed to the file so far
};

}  // namespace daytally
