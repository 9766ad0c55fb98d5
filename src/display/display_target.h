#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "common/file_descriptor.h"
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

// Where the display file is written. A regular file is replaced as a whole: the lines go to a
// temporary file beside it, which takes the old file's place only on commit, so the BBS never
// shows a half-written bulletin. A device or FIFO is written directly.
class DisplayTarget {
 public:
    // Fails with the code of the failure: 64 empty name, 76 missing directory, 75 refused, a
    // directory, a file without write permission (for root too), a link of another user or one
    // of the run's own files, 70 write-protected, 68 a FIFO nobody reads.
    explicit DisplayTarget(std::string_view displayFilePath, const OwnFiles& own = {});
    DisplayTarget(const DisplayTarget&) = delete;
    DisplayTarget& operator=(const DisplayTarget&) = delete;
    // Without a commit, the temporary file is removed and the old display file stays.
    ~DisplayTarget() = default;

    void writeLine(std::string_view line) { writer_->writeLine(line); }
    // Called before each write, which may fail, to a temporary file; `directly` before each
    // write to a device or FIFO.
    void beforeWriting(std::function<void()> hook, std::function<void()> directly) {
        writer_->beforeWriting(direct_.open() ? std::move(directly) : std::move(hook));
    }
    // Writes out, forces the data to disk and puts the new file in place.
    void commit();

 private:
    std::unique_ptr<ReplacementFile> replacement_;  // null when writing directly
    FileDescriptor direct_;                         // the device or FIFO written directly
    std::unique_ptr<LineWriter> writer_;
};

// What opening the display target would meet, found without making or writing anything: the
// same checks in the same order with the same failures, and whether the directory may be
// written. A device or FIFO is opened as the run would open it and closed again unwritten (a
// reader of the FIFO then sees its end).
enum class DisplayFound { Created, Replaced, Direct };
DisplayFound probeDisplayTarget(std::string_view displayFilePath, const OwnFiles& own = {});

}  // namespace daytally
