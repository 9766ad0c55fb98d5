#pragma once

#include <sys/types.h>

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
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Removes the temporary file unless it has been committed.
    ~ReplacementFile();

    // The temporary file, open for writing until the commit, which closes it; whoever writes
    // it flushes it before.
    int descriptor() const { return file_.get(); }
    // Gives the new file the owner, group and mode of the file it replaces, as far as the
    // process may (root may give all three), forces it to disk, puts it in the target's place
    // and closes it. The permission bits `withheld` it never gets. Fails with 75, the old file
    // in place, where the temporary's name no longer leads to the file written.
    void commit(mode_t withheld = 0);
    // The directory and the name it will take.
    const ParentDirectory& target() const { return target_; }

 private:
    // Removes the leftovers and tries fresh names; false when none could be made.
    bool makeAny();
    enum class Try { made, again };
    Try makeTemporary();
    void keepOwnerAndMode(mode_t withheld);
    bool namesOwnFile() const;
    void discard();

    ParentDirectory target_;
    std::string temporary_;
    FileDescriptor file_;  // locked until the end: closing it lets go of a record lock
    bool committed_ = false;
};

}  // namespace daytally
