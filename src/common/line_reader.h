#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace daytally {

// Reads a text file line by line: a line ends at CR, an LF right after a CR is skipped, a last
// line without CR LF is still a line, and byte 26 ends the file. A line longer than
// maxLineLength is handed out in pieces of that length, so memory stays bounded.
class LineReader {
 public:
    static constexpr std::size_t maxLineLength = 64 * 1024;

    // Opens the file (errors as openForReading) and owns its descriptor.
    explicit LineReader(std::string_view name);
    // Reads the open file `fd` (not owned) from its beginning, whatever its offset.
    explicit LineReader(int fd);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

    // True when another line follows.
    bool moreLines();
    // The next line, valid until the next call; error 62 past the last line.
    std::string_view readLine();
    // The next line into `line` (valid until the next call), or false past the last line.
    bool nextLine(std::string_view& line) {
        if (!moreLines()) return false;
        line = takeLine();
        return true;
    }
    void close();

    int fd() const { return fd_; }

 private:
    bool fill();
    std::string_view takeLine();
    ssize_t readMore(char* into, std::size_t room);

    int fd_ = -1;
    bool ownsFd_ = true;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    off_t position_ = 0;   // the offset in the file of buffer_[end_]
    bool eof_ = false;     // no more bytes will come from the file
    bool skipLf_ = false;  // the last line ended at a CR whose LF may follow
};

}  // namespace daytally
