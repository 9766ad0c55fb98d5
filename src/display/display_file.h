#pragma once

#include <memory>
#include <string_view>

#include "common/line_reader.h"
#include "display/caller_line.h"
#include "display/display_target.h"
#include "scan/run.h"
#include "scan/today_filter.h"

namespace daytally {

// Writes the whole bulletin to `writeLine` from the scan file's lines: the head, a caller line
// for each listed call (each sign-off line taken with the line just before it) and the tail
// with the statistics.
void composeDisplayFile(Run& run, LineReader& scan, const LineSink& writeLine);

// The display file begun before the scan where that can be done, in the directory that the
// configured path names, beside the file it will replace: its head written at once, and a
// caller line for each call as the scan reads it, so that the writing phase has only the
// statistics left to write. Nothing it meets is a failure of the run: whatever is amiss, the
// writing phase makes the file as it would without it, and fails as it would.
class DisplayDraft : public CallTaker {
 public:
    explicit DisplayDraft(Run& run);
    DisplayDraft(const DisplayDraft&) = delete;
    DisplayDraft& operator=(const DisplayDraft&) = delete;
    ~DisplayDraft() = default;

    void takeCall(std::string_view lineBefore, std::string_view signOffLine,
                  SignOffKind kind) override;
    // The draft is given up: the writing phase reads the scan file back.
    void dropCalls() override;

 private:
    friend void writeDisplayFile(Run& run, DisplayDraft* draft);

    BegunFile begun_;
    DailyCounters counters_{};  // the listing's counts, the run's once the draft is kept
    std::unique_ptr<CallerLines> callers_;
};

// Writes the display file at the configured path: it goes on with the draft where the draft
// was begun for it, or else reads the scan file back from run.scanFile. The new file is complete
// and in place when this returns.
void writeDisplayFile(Run& run, DisplayDraft* draft = nullptr);

}  // namespace daytally
