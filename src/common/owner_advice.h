#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

#include "common/run_error.h"

namespace daytally {

// Whether `info` is this user's or root's: the only files and links a run trusts where others
// may write.
bool isRunnersOrRoots(const struct stat& info);
// Whether the sticky bit of `directory` keeps this user from removing or renaming `file` in it:
// neither is the user's own, and the user is not root.
bool stickyKeepsOut(const struct stat& directory, const struct stat& file);

// A user as the failure lines name them: the login name, or "uid 4103" where the system has
// none for the number.
std::string userName(uid_t uid);
// The user as chown takes them: the login name, or the bare number.
std::string chownName(uid_t uid);
// A name as it can be typed into a shell.
std::string shellWord(const std::string& name);
// Permission bits as chmod takes them: "0640".
std::string modeText(mode_t mode);

// The words of the failure, when a file is refused because of its owner or mode, say whose it
// is and what would let the run go on. Each takes the directory the file is in (open, or
// AT_FDCWD), its name there and what stat gave for it.

// The file `name` may not be written (the system's `systemError`): another user's file, or a
// read-only one, is told so with the command that mends it; any other refusal keeps the
// system's words.
RunError writeRefusal(int systemError, int directory, const std::string& name,
                      const struct stat& info);
// The words for a file of another user that a run as this one would replace (the process is
// not root): where it may not (`replaceable` false), that it may not be written; where it may,
// that the new file becomes the runner's; either way how to mend it.
std::string othersFileAdvice(int directory, const std::string& name, const struct stat& info,
                             bool replaceable);
// A link of another user, open at `link` (without following it), which a run does not follow.
std::string linkAdvice(int link, const struct stat& info);
// A file of another user that a run left behind and this one cannot remove.
RunError leftBehind(int systemError, int directory, const std::string& name,
                    const struct stat& info);

// A file that may not be read, or a directory on its path that may not be entered: whose it is,
// its mode and what would let the run go on; nothing where its modes do not explain the refusal.
std::optional<std::string> readAdvice(const std::string& path);
// A directory, open at `directory`, in which this user may not make a file: the same.
std::optional<std::string> directoryWriteAdvice(int directory);

}  // namespace daytally
