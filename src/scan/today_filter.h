#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/line_reader.h"
#include "common/line_writer.h"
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

 protected:
    ~CallTaker() = default;
};

// Copies today's relevant lines of the activity log into ACTSCAN.DAT in the current directory,
// counting the day's events and stepping the progress display for every line, and hands each
// call to `calls` where there is one. The scan file stays open in run.scanFile for the writing
// phase.
void scanActivityLog(Run& run, CallTaker* calls = nullptr);

// The steps of a scan, for a run that scans several logs into one scan file.
// The path the log of `settings` is opened by: as written, else upper-cased, else matched.
std::string activityLogPathOf(const Settings& settings);
// Opens the log at `logPath` for the run's settings, noting it for the words of a failure;
// its identity goes to run.activityLog.
std::unique_ptr<LineReader> openActivityLog(Run& run, ProgressTally& tally,
                                            const std::string& logPath);
// Copies the start line and the later copied lines of `log` to `scanFile`, counting the
// events of each line from the start line on; false, the log read whole, where it holds no
// line of run.today.
bool copyTodaysPart(Run& run, LineReader& log, LineWriter& scanFile, ProgressTally& tally,
                    CallTaker* calls = nullptr);
// What a log without a line of `today` (MM-DD-YYYY) is said to be: "holds no line of today
// (12/25)".
std::string noLineOfToday(std::string_view today);
// The permission bits of an open file (0600 where they cannot be had).
mode_t fileMode(int fd);

}  // namespace daytally
