#pragma once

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
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

    // True when another line follows.
    bool moreLines();
    // The next line, valid until the next call; error 62 past the last line.
    std::string_view readLine();
    void close();

 private:
    bool fill();

    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;     // no more bytes will come from the file
    bool skipLf_ = false;  // the last line ended at a CR whose LF may follow
};

}  // namespace daytally
