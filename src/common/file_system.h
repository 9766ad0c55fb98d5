#pragma once

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <string_view>

#include "common/file_descriptor.h"

namespace daytally {

// The error code of a failed system call, by its errno.
int errorCodeFor(int systemError);

// What tells one file from another, whatever names it has.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known() const { return inode != 0; }
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(const struct stat& info);
// The identity of an open file; unknown when it cannot be had.
FileIdentity identityOf(int fd);
// The permission bits of an open file (0600 where they cannot be had).
mode_t fileMode(int fd);

// A file name as the SysOp wrote it: "\" separates directories, and each component that does
// not exist as written is matched case-insensitively (upper-cased forms equal, first in byte
// order wins). A component with no match is kept as given, so the later open reports it.
std::string resolvePath(std::string_view name);
// A name from the command line or the configuration file, which the program upper-cases: the
// file that exists exactly as written comes first, then the upper-cased name, then each
// component as written, upper-cased or matched regardless of case.
std::string resolveWrittenPath(std::string_view name);

// The name a path written as `written` matched, `resolved`, where it is there and differs from
// what was written; else empty.
std::string foundName(std::string_view written, const std::string& resolved);

// Opens an existing file for reading; fails with the code of the failure (53 missing file,
// 76 missing directory, 64 empty name, 75 a directory or refused access, ...).
FileDescriptor openForReading(std::string_view name);
// Opens `name` in `directory` (or AT_FDCWD) with `flags`, close-on-exec, trying again when a
// signal interrupts it; -1 with errno on failure. Unless `mayWait`, the open itself does not
// wait (for a FIFO's other end, a serial line's carrier); what it opens blocks as usual after.
int openFile(int directory, const char* name, int flags, bool mayWait = false);
// Waits until the FIFO or device `fd` is ready for `events` (POLLIN or POLLOUT), or its other
// end has gone. A reader or writer that holds the other end open and moves no byte for `bound`
// would hold up the run, and with it the directory's turn, for ever: that fails with 24, told
// as the `subject` and `idle` ("its reader read nothing") for so many seconds.
void awaitOtherEnd(int fd, short events, std::chrono::milliseconds bound,
                   const std::string& subject, std::string_view idle);
// Closes the file; a failure to close is a failure of the run (a write the system still held).
void closeChecked(FileDescriptor& file);

// The error code for a failed operation on `path` (ENOENT told apart into 53 and 76).
int failureCode(int systemError, const std::string& path);
// Throws it.
[[noreturn]] void failOnPath(int systemError, const std::string& path);

// The directory part of a path: "." for a bare name, "/" for a name in the root.
std::string directoryOf(const std::string& path);
// The current directory's path, or "." when it cannot be told.
std::string currentDirectory();

// Deletes a file; a file that is already gone is not a failure.
void deleteFile(std::string_view name);

}  // namespace daytally
