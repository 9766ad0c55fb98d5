#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/line_writer.h"
#include "common/replacement_file.h"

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
    // Lines already joined with their line ends.
    void writeBytes(std::string_view bytes) { writer_->write(bytes); }
    // Writes out, forces the data to disk and puts the new file in place.
    void commit();

 private:
    void openDirect();
    void openTemporary();

    std::string path_;  // the display file
    // Declared before the writer, so the writer closes the file before it is removed.
    std::unique_ptr<ReplacementFile> replacement_;  // null when writing directly
    std::unique_ptr<LineWriter> writer_;
};

}  // namespace daytally
