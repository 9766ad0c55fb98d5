#pragma once

#include <sys/types.h>

#include <string>

#include "common/clock.h"
#include "common/settings.h"
#include "console/console.h"
#include "scan/daily_counters.h"
#include "scan/progress.h"

namespace daytally {

inline constexpr const char* scanFileName = "ACTSCAN.DAT";

// Told how the scan file grows while the scan writes it, so that it can be read behind the
// scan: opened (where it is, and the scan's descriptor of it, valid until the scan ends), then
// the bytes written so far, each time they grow, and last with `final` set once no more will
// come.
class ScanFileFollower {
 public:
    virtual void scanFileOpened(const std::string& path, int fd) = 0;
    virtual void scanFileWritten(off_t bytes, bool final) = 0;

 protected:
    ~ScanFileFollower() = default;
};

// Copies today's relevant lines of the activity log into ACTSCAN.DAT in the current directory,
// counting the day's events and showing progress on row 1.
void scanActivityLog(const Settings& settings, DailyCounters& counters, Progress& progress,
                     Console& console, const Clock& clock, ScanFileFollower* follower = nullptr);

}  // namespace daytally
