#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/follow_limit.h"
#include "common/line_reader.h"
#include "common/settings.h"
#include "scan/daily_counters.h"
#include "scan/today_filter.h"

namespace daytally {

// Makes the caller lines of the display file on a thread of its own while the scan is still
// writing the scan file, reading that file a little behind the scan. The lines go to an unnamed
// spool file, which the writing phase then copies into the display file between its head and
// tail; what would have been progress steps are counted, to be shown then. Where the thread or
// the spool cannot be had, nothing is made ahead and the writing phase does it all as before.
//
// The clock is asked here only while the scan does not ask it: the scan asks it before it
// writes anything, and the writing phase after finish().
class BodyThread final : public ScanFileFollower {
 public:
    BodyThread(const Settings& settings, const Clock& clock);
    BodyThread(const BodyThread&) = delete;
    BodyThread& operator=(const BodyThread&) = delete;
    // Stops the thread; what it made is dropped.
    ~BodyThread();

    void scanFileOpened(const std::string& path, int fd) override;
    void scanFileWritten(off_t bytes, bool final) override;

    // True when the caller lines are made ahead.
    bool ahead() const { return ahead_; }
    // Waits until every caller line is made. A spool that could not be written fails here,
    // with its code.
    void finish();

    // After finish(): the spool, its size, the progress steps and what the calls counted.
    int spool() const { return spool_; }
    off_t spoolSize() const { return spoolSize_; }
    long long progressSteps() const { return steps_; }
    const DailyCounters& counted() const { return counted_; }
    const std::string& logonDate() const { return logonDate_; }

 private:
    static void* threadMain(void* self);
    void makeLines();
    void spoolLine(std::string_view line);
    void flushSpool();
    void stop();

    const Settings& settings_;
    const Clock& clock_;
    FollowLimit limit_;
    int scanFile_ = -1;  // a descriptor of its own for the scan file
    int spool_ = -1;
    std::unique_ptr<LineReader> reader_;
    // Made with all the room they can need before the thread starts, which never allocates.
    std::string previous_, current_, logonDate_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    off_t spoolSize_ = 0;
    int failure_ = 0;  // the errno of a failed write to the spool
    long long steps_ = 0;
    DailyCounters counted_{};
    bool ahead_ = false;
    QuietThread thread_;
};

}  // namespace daytally
