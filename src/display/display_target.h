#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "common/file_system.h"
#include "common/line_writer.h"
#include "common/replacement_file.h"

namespace daytally {

// The files of the run itself, which its display file must never be: by device and inode,
// and ACTSCAN.DAT of the run's current directory by name.
struct OwnFiles {
    std::vector<FileIdentity> files;
    FileIdentity currentDirectory;
};

// A temporary display file begun ahead of its phase: its writer holds its failures.
struct BegunFile {
    std::unique_ptr<ReplacementFile> file;
    std::unique_ptr<LineWriter> writer;
};

// Where the display file is written. A regular file is replaced as a whole: the lines go to a
// temporary file beside it, which takes the old file's place only on commit, so the BBS never
// shows a half-written bulletin. A device or FIFO is written directly.
class DisplayTarget {
 public:
    // Fails with the code of the failure: 64 empty name, 76 missing directory, 75 refused, a
    // directory, a file without write permission (for root too), a link of another user or one
    // of the run's own files, 70 write-protected, 68 a FIFO nobody reads.
    explicit DisplayTarget(std::string_view displayFilePath, const OwnFiles& own = {});
    // The same, but where the file would be replaced and `begun` was begun beside it under its
    // name with no failure to write, that file goes on, with what it holds; otherwise `begun` is
    // removed first.
    DisplayTarget(std::string_view displayFilePath, const OwnFiles& own, BegunFile& begun);
    DisplayTarget(const DisplayTarget&) = delete;
    DisplayTarget& operator=(const DisplayTarget&) = delete;
    // Without a commit, the temporary file is removed and the old display file stays.
    ~DisplayTarget() = default;

    // True when the file begun ahead goes on.
    bool goesOnWithBegun() const { return adopted_; }

    void writeLine(std::string_view line) { writer_->writeLine(line); }
    // Lines already joined with their line ends.
    void writeBytes(std::string_view bytes) { writer_->write(bytes); }
    // Writes out, forces the data to disk and puts the new file in place.
    void commit();

 private:
    void open(std::string_view displayFilePath, const OwnFiles& own);
    void openDirect(const ParentDirectory& where);
    void openTemporary(ParentDirectory where);
    void dropBegun();

    BegunFile* begun_ = nullptr;
    bool adopted_ = false;

    // Declared before the writer, so the writer closes the file before it is removed.
    std::unique_ptr<ReplacementFile> replacement_;  // null when writing directly
    std::unique_ptr<LineWriter> writer_;
};

}  // namespace daytally
