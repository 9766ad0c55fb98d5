#pragma once

#include <string>
#include <string_view>

namespace daytally {

// The file a replacement writes to for a name as the SysOp wrote it: a symbolic link is
// followed, so the file it names is replaced and the link stays.
std::string replacementTarget(std::string_view name);

// A file written under a temporary name in the target's directory and renamed over the target
// only when complete, so a failure or an interrupt never leaves a half-written target behind.
class ReplacementFile {
 public:
    // Creates the temporary file; fails with the code that creating `target` itself would give.
    explicit ReplacementFile(std::string target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Removes the temporary file unless it has been committed.
    ~ReplacementFile();

    // The temporary file, open for writing; whoever writes it closes it before `commit`.
    int descriptor() const { return fd_; }
    // Puts the finished file in the target's place.
    void commit();

 private:
    void discard();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace daytally
