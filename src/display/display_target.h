#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/line_writer.h"

namespace daytally {

// Where the display file is written. A regular file is replaced as a whole: the lines go to a
// temporary file beside it, which takes the old file's place only on commit, so the BBS never
// shows a half-written bulletin. A device or FIFO is written directly.
class DisplayTarget {
 public:
    // Fails with the code of the failure: 64 empty name, 76 missing directory, 75 refused or a
    // directory, 70 write-protected, 68 a FIFO nobody reads.
    explicit DisplayTarget(std::string_view displayFilePath);
    DisplayTarget(const DisplayTarget&) = delete;
    DisplayTarget& operator=(const DisplayTarget&) = delete;
    // Without a commit, the temporary file is removed and the old display file stays.
    ~DisplayTarget() = default;

    void writeLine(std::string_view line) { writer_->writeLine(line); }
    // Writes out, forces the data to disk and puts the new file in place.
    void commit();

 private:
    void openDirect();
    void openTemporary();

    // Removed again unless it has become the display file; a member of its own so that a
    // failure inside the constructor removes it too.
    struct TemporaryFile {
        TemporaryFile() = default;
        TemporaryFile(const TemporaryFile&) = delete;
        TemporaryFile& operator=(const TemporaryFile&) = delete;
        ~TemporaryFile();
        std::string path;  // empty when writing directly or once committed
    };

    std::string path_;  // the display file
    TemporaryFile temporary_;
    std::unique_ptr<LineWriter> writer_;
};

}  // namespace daytally
