#pragma once

#include <string_view>

#include "scan/line_kinds.h"
#include "scan/run.h"
#include "scan/scan_file.h"

namespace daytally {

// Takes each call as the scan reads it: a sign-off line with the line copied to the scan file
// just before it (nothing before the first), as the writing phase finds them in the scan file.
class CallTaker {
 public:
    virtual void takeCall(std::string_view lineBefore, std::string_view signOffLine,
                          SignOffKind kind) = 0;
    // The scan starts over (the start line was today's day of an earlier year): every call
    // taken so far is dropped.
    virtual void dropCalls() = 0;

 protected:
    ~CallTaker() = default;
};

// Copies today's relevant lines of the activity log into ACTSCAN.DAT in the current directory,
// counting the day's events and stepping the progress display for every line, and hands each
// call to `calls` where there is one. A later line that shows the start line to be today's day
// of an earlier year (EarlierYearWatch) drops what was copied, counted and handed on, and the
// search for the start line goes on from the next line. The scan file stays open in run.scanFile
// for the writing phase.
void scanActivityLog(Run& run, CallTaker* calls = nullptr);

}  // namespace daytally
