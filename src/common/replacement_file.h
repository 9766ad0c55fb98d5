#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "common/file_descriptor.h"
#include "common/parent_directory.h"

namespace daytally {

// A file written under a temporary name in the target's directory and renamed over the target
// only when complete, so a failure or an interrupt never leaves a half-written target behind.
// Every step works in the directory opened once. The temporary stays locked while its run
// lives; making one first removes those that ended runs of the same user left beside the
// target (a killed run cannot remove its own).
class ReplacementFile {
 public:
    // Creates the temporary file; fails with the code that creating the target itself would give.
    explicit ReplacementFile(ParentDirectory target);
    // The same where that can be done, or nothing: for a file begun ahead of the step that
    // fails if it cannot be made.
    static std::unique_ptr<ReplacementFile> madeIfCan(ParentDirectory target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Removes the temporary file unless it has been committed.
    ~ReplacementFile();

    // The temporary file, open for writing; whoever writes it flushes it before `commit` and
    // closes it after (closing it sooner could let go of a record lock on it).
    int descriptor() const { return fd_; }
    // Gives the new file the owner, group and mode of the file it replaces, as far as the
    // process may (root may give all three), forces it to disk and puts it in the target's place.
    // The permission bits `withheld` it never gets. Fails with 75, the old file in place, where
    // the temporary's name no longer leads to the file written.
    void commit(mode_t withheld = 0);
    // The directory and the name it will take.
    const ParentDirectory& target() const { return target_; }

 private:
    struct Quietly {};
    ReplacementFile(ParentDirectory target, Quietly);
    // Removes the leftovers and tries fresh names; false when none could be made.
    bool makeAny();
    enum class Try { made, again, failed };
    Try makeTemporary();
    void keepOwnerAndMode(mode_t withheld);
    bool namesOwnFile() const;
    void discard();

    ParentDirectory target_;
    std::string temporary_;
    int fd_ = -1;
    FileDescriptor held_;  // the same open file, locked until the end
    bool committed_ = false;
    bool quiet_ = false;  // a failure to make it is no failure of the run
};

}  // namespace daytally
