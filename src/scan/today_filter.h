#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "common/line_reader.h"
#include "common/line_writer.h"
#include "scan/run.h"
#include "scan/scan_file.h"

namespace daytally {

// What the search for the start line makes of a log that holds no line of today: error 62, as
// for a single run, or nothing, as for one node of a board.
enum class NoLineOfToday { Fails, AddsNothing };

// Sets run.today, once, as the scan begins: the asked day's date (run.day), else today's.
void readRunDate(Run& run);
// The day the run lists, as its words tell it: "today (12/21)", or "12/20/92" for a day asked
// for.
std::string dayWords(const Run& run);

// Hands the start line in `log` and every later line of its part that goes to the scan file to
// `copy`, counting the events of every line of the part and stepping `tally` for every line
// read; 62 when no start line comes. Without run.day, the part is today's: from the first dated
// line of today's month and day to the end of the log, started over (the counts put back,
// `startOver` called to drop what was copied) where a later line shows that line to have been
// an earlier year's (LaterDateWatch). With run.day, it is that whole day's, year included, up to
// the first line of a later day. Returns the number of the start line in force; 0 where `none`
// lets a log without a start line add nothing.
long long copyToday(Run& run, LineReader& log, ProgressTally& tally, const LineSink& copy,
                    const std::function<void()>& startOver,
                    NoLineOfToday none = NoLineOfToday::Fails);

// Copies today's relevant lines of the activity log into ACTSCAN.DAT in the current directory,
// counting the day's events and stepping the progress display for every line. The scan file
// stays open in run.scanFile for the writing phase, with the length written in
// run.scanFileLength.
void scanActivityLog(Run& run);

// The steps of the scan, for a run that scans several logs into one scan file.
// The log's path as the configuration file has it, tried before the upper-cased one.
std::string_view writtenLogPath(const Settings& settings);
// The path the log of `settings` is opened by: as written, else upper-cased, else matched.
std::string activityLogPathOf(const Settings& settings);
// Opens the log at `logPath` for the run's settings, noting it for the words of a failure and
// drawing `tally` before each read; its identity goes to run.activityLog.
std::unique_ptr<LineReader> openActivityLog(Run& run, ProgressTally& tally,
                                            const std::string& logPath);
// The two halves of it, for a run that opens every log before it takes the directory's turn:
// the open (a FIFO's waits for its writer), and the reading of the log so opened.
FileDescriptor openActivityLogFile(Run& run, const std::string& logPath);
std::unique_ptr<LineReader> readActivityLog(Run& run, ProgressTally& tally,
                                            const std::string& logPath, FileDescriptor file);
// Copies today's part of `log` (opened at `logPath`) through `scanFile` (writing the open scan file
// `scanFd`), which a scan that starts over cuts back to `partStart`, where this log's part began;
// closes the log and writes out the buffer. Returns as copyToday.
long long copyTodayToScanFile(Run& run, LineReader& log, const std::string& logPath,
                              ProgressTally& tally, LineWriter& scanFile, int scanFd,
                              off_t partStart, NoLineOfToday none = NoLineOfToday::Fails);

}  // namespace daytally
