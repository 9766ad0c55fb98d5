#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "common/asked_day.h"
#include "common/clock.h"
#include "common/file_descriptor.h"
#include "common/file_system.h"
#include "common/run_error.h"
#include "configuration/settings.h"
#include "console/console.h"
#include "console/progress.h"
#include "scan/daily_counters.h"
#include "scan/scan_lock.h"

namespace daytally {

// Everything one normal run shares, owned by the run sequence and handed down whole.
struct Run {
    Settings settings;
    DailyCounters counters;
    Progress progress;
    Console& console;
    const Clock& clock;
    // What the run is at, for the words of a failure; owned by the error trap.
    FailureNote& note;
    // The day asked for on the command line (--day): that whole day, its year too, up to the
    // first line of a later day. None: today, by its month and day.
    std::optional<AskedDay> day{};
    // The bulletin's path given on the command line (--bulletin), in place of line 4's.
    std::optional<std::string> bulletinPath{};
    // Today's date as MM-DD-YYYY, or the asked day's, read once when the scan begins: a run
    // that goes past midnight keeps to the day it began.
    std::string today{};
    // The start line's date field (its last 8 characters), once the scan has found it.
    std::string startDateField{};
    // The scan file as the scan wrote it, kept open for the writing phase, which reads it
    // back from here rather than by its name.
    FileDescriptor scanFile{};
    off_t scanFileLength = -1;  // the bytes the scan wrote to it; -1: all it holds
    // The configuration file and the activity log as opened, which nothing the run writes may be.
    std::string configurationPath{};
    // The configuration file as it was named on the command line, for the words of a failure.
    std::string configurationName{};
    FileIdentity configurationFile{};
    FileIdentity activityLog{};
    // The directory's turn on the scan file, taken once the log is open (a log that waits for
    // its writer holds up no other run) and held until the run ends.
    std::optional<ScanLock> scanLock{};
};

// Tells the note that the run is at the scan file, which it names with the current directory
// (the node a failure is about).
void noteScanFile(Run& run);

// Tells the note what the run is at: a file named on line `line` of the configuration file, as
// written there, and the name it matched: `resolved`, or by default what resolvePath finds.
inline void noteFile(Run& run, std::string what, std::string path, int line, std::string atEnd = {},
                     std::optional<std::string> resolved = {}) {
    const std::string& configuration =
        run.configurationName.empty() ? run.configurationPath : run.configurationName;
    std::string found = foundName(path, resolved ? *resolved : resolvePath(path));
    run.note = {std::move(what), std::move(path),
                "line " + std::to_string(line) + " of " + configuration, std::move(atEnd),
                std::move(found)};
}

}  // namespace daytally
