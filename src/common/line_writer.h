#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace daytally {

// Buffered writing of CR LF text lines to a file descriptor it owns.
class LineWriter {
 public:
    // Creates or replaces the file `path` (already resolved) with the given mode bits.
    static int createFile(const std::string& path, int mode = 0666);

    // A writer of a file that `close(true)` will force to disk hands each full buffer to the
    // disk at once, so that little is left to wait for at the close.
    explicit LineWriter(int fd, bool forcedToDisk = false);
    // What the file is to the SysOp ("scan file ACTSCAN.DAT"), for the words of a failure.
    void describeAs(std::string subject) { subject_ = std::move(subject); }
    // While held, a failure to write is no failure of the run: the writer only remembers it and
    // writes nothing more (for a file begun ahead of the step that answers for it).
    void holdFailures(bool held) { holdFailures_ = held; }
    bool failed() const { return failed_; }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;
    ~LineWriter();

    void writeLine(std::string_view line);
    void write(std::string_view bytes);
    // Writes out the buffer; a short write is error 61.
    void flush();
    // Flushes, optionally forces the data to disk, and closes; errors as flush.
    void close(bool sync = false);
    // Flushes and hands over the descriptor, open, to whoever goes on with the file.
    int release();
    int fd() const { return fd_; }
    // The bytes handed to the file so far (not those still in the buffer).
    off_t bytesWritten() const { return written_; }

 private:
    void writeOut(const char* bytes, std::size_t size);

    void startWriteBack(std::size_t size);

    [[noreturn]] void fail(int code, int systemError) const;
    // As fail, unless failures are held.
    void failWriting(int code, int systemError);

    int fd_;
    std::string subject_;
    bool forcedToDisk_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    off_t written_ = 0;  // bytes handed to the file so far
    bool holdFailures_ = false;
    bool failed_ = false;
};

}  // namespace daytally
