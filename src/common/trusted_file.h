#pragma once

#include <sys/stat.h>

#include <string>

#include "common/file_system.h"

namespace daytally {

// A file whose lines steer the run (the configuration file: where the bulletin goes, what it
// says) is used only when it belongs to the user running or to root and no user but its owner
// may write it: anyone else who could change it could make the run write their text over any
// file the runner may write. Empty when `info` passes; otherwise the words of the refusal,
// with the chmod or chown that mends `name`.
std::string distrustOf(const struct stat& info, const std::string& name);

// The same for the file at `path` and every link on the way to it (a link is followed only
// where it is this user's or root's), looked at before anything is read from it: fails with 75
// and those words. Returns the file's identity, for the caller to compare with the file it then
// opens; unknown where there is no file at that name (the open reports it).
FileIdentity requireTrustedFile(const std::string& path);

// A file the run only reads but others may name or make (the activity log, in a directory the
// BBS's group may write): a link on the way to it is followed only where it is this user's or
// root's, and a FIFO or device is read only where it is theirs, since its writer decides what
// and how fast the run reads. Fails with 75 and the words, or as opening it fails; returns what
// stands there (a FIFO waits for its writer only once opened).
struct stat lookAtInput(const std::string& path);
// Opens that file for reading after the same looks; a FIFO's open waits for its writer.
FileDescriptor openInput(const std::string& path);

}  // namespace daytally
