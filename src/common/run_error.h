#pragma once

#include <exception>
#include <string>

#include "common/error_codes.h"

namespace daytally {

// The one failure of a run: it carries the error code to the trap in the driver, and what the
// trap needs to tell the SysOp in words what failed: the system's error number where a call
// failed, the file it failed on where the failing step knows it, or a whole sentence where
// the failure needs one of its own.
class RunError : public std::exception {
 public:
    explicit RunError(int code, int systemError = 0, std::string path = {})
        : code(code), systemError(systemError), path(std::move(path)) {}
    const char* what() const noexcept override { return "daytally run error"; }

    int code;
    int systemError;
    std::string path;
    std::string subject{};  // the file that failed, as the SysOp knows it, where it is known
    std::string words{};    // what is wrong with it, where no system call's words say it
    std::string detail{};   // a whole sentence of its own
};

// A failure whose words are the program's own: "is a link of another user".
inline RunError failureSaying(int code, std::string words) {
    RunError failure{code};
    failure.words = std::move(words);
    return failure;
}

// A failure that is a whole sentence of its own: "another run held the lock ...".
inline RunError failureTold(int code, std::string detail) {
    RunError failure{code};
    failure.detail = std::move(detail);
    return failure;
}

// What the run is at: each step that can fail names its file first, so that a failure can be
// told with the file it is about and where that file was named.
struct FailureNote {
    std::string what;     // "activity log", "display file", ...
    std::string path;     // the file as it was written where it was named
    std::string origin;   // where it was named: "line 1 of NODE1.CFG", or nothing
    std::string atEnd;    // what running out of lines means here (error 62)
    std::string found{};  // the name it matched, where that differs from the path as written
};

// The file of a note as the words of a failure name it: "activity log node1.log, found as
// NODE1.LOG (line 1 of NODE1.CFG)".
inline std::string subjectOf(const FailureNote& note) {
    std::string subject = note.what;
    if (!note.path.empty()) subject += " " + note.path;
    if (!note.found.empty()) subject += ", found as " + note.found;
    if (!note.origin.empty()) subject += " (" + note.origin + ")";
    return subject;
}

}  // namespace daytally
