#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace daytally {

// Buffered writing of CR LF text lines to a file descriptor it owns.
class LineWriter {
 public:
    // Creates or replaces the file `path` (already resolved) with the given mode bits.
    static int createFile(const std::string& path, int mode = 0666);

    explicit LineWriter(int fd);
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;
    ~LineWriter();

    void writeLine(std::string_view line);
    void write(std::string_view bytes);
    // Writes out the buffer; a short write is error 61.
    void flush();
    // Flushes, optionally forces the data to disk, and closes; errors as flush.
    void close(bool sync = false);
    int fd() const { return fd_; }

 private:
    void writeOut(const char* bytes, std::size_t size);

    int fd_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace daytally
