#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/line_writer.h"
#include "console/progress.h"
#include "scan/call_fields.h"
#include "scan/scanned_day.h"

namespace daytally {

enum class LineForm { Regular, NewUser, Local };

// The form of a call's caller line, or nothing when the call is not listed: a call of the day of
// `today` (its month and day; with `wholeDay` its year too), remote at any speed, or a local
// logon (a line without "bps") when locals are shown.
std::optional<LineForm> formOf(const CallFields& fields, std::string_view today,
                               std::string_view showLocals, bool wholeDay = false);

// The caller line of a call in the given form, with its colour codes.
std::string callerLineText(const CallFields& fields, SignOffKind kind, LineForm form);

// The body of the display file: one caller line for each listed call of the day.
class CallerLines {
 public:
    // Lists the calls of the scanned day (day.today, its year too where day.wholeDay), local
    // logons where `showLocals` is "Y"; counts into day.counters, and steps `tally` for every
    // sign-off line.
    CallerLines(ScannedDay& day, const std::string& showLocals, ProgressTally& tally,
                LineSink writeLine)
        : day_(day), showLocals_(showLocals), tally_(tally), writeLine_(std::move(writeLine)) {}

    // Handles one sign-off line with the line before it: writes zero or one caller line,
    // counts it, keeps its logon date and advances the progress display. A
    // malformed pair is skipped but for the step, so one odd call cannot sink the bulletin.
    void writeCallerLine(std::string_view logonLine, std::string_view signOffLine,
                         SignOffKind kind);

    // The date field of the last well-formed call's logon line; empty before one.
    const std::string& logonDate() const { return logonDate_; }

 private:
    ScannedDay& day_;
    const std::string& showLocals_;
    ProgressTally& tally_;
    LineSink writeLine_;
    std::string logonDate_;
};

}  // namespace daytally
