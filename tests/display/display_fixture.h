#pragma once

// Shared by the display tests: a writing-phase run that collects its lines, and the caller
// line as the BBS shows it.

#include <string>
#include <string_view>
#include <vector>

#include "display/caller_line.h"
#include "support/e2e.h"
#include "support/run_fixture.h"

namespace daytally::testing {

// A writing-phase run whose caller lines are collected in `lines`.
struct DisplayFixture : RunFixture {
    DisplayFixture() {
        node.settings.activityLogPath = "C:\\BBS\\ACTIVITY.LOG";
        progress.beginPhase(2, "", "Writing Line:");
        day.today = clock.today();
    }
    void writeCallerLine(std::string_view logon, std::string_view signOff, SignOffKind kind) {
        callers.writeCallerLine(logon, signOff, kind);
    }

    Settings& settings = node.settings;
    DailyCounters& counters = day.counters;
    std::vector<std::string> lines;
    ProgressTally signOffs{progress, 1};
    CallerLines callers{day, settings.showLocals, signOffs,
                        [this](std::string_view line) { lines.emplace_back(line); }};
};

// The visible columns of a caller line whose name takes `nameWidth` columns (19 at least).
struct CallerColumns {
    std::string date, logonTime, name, place, logoffTime, speed;
    char newUser = '?', carrier = '?', exceeded = '?';
    std::string minutes;
    bool blanksBetween = false;  // every column between the fields is a blank
};

inline CallerColumns callerColumns(std::string_view line, std::size_t nameWidth = 19) {
    const std::string text = visibleText(line);
    const std::size_t shift = nameWidth - 19;
    auto at = [&](std::size_t column, std::size_t width) {
        return column - 1 < text.size() ? text.substr(column - 1, width) : std::string();
    };
    auto shifted = [&](std::size_t column, std::size_t width) { return at(column + shift, width); };
    CallerColumns c;
    c.date = at(1, 8);
    c.logonTime = at(10, 5);
    c.name = at(16, nameWidth);
    c.place = shifted(36, 21);
    c.logoffTime = shifted(58, 5);
    c.speed = shifted(64, 6);
    c.newUser = shifted(71, 1).empty() ? '?' : shifted(71, 1)[0];
    c.carrier = shifted(72, 1).empty() ? '?' : shifted(72, 1)[0];
    c.exceeded = shifted(73, 1).empty() ? '?' : shifted(73, 1)[0];
    c.minutes = shifted(75, std::string::npos);
    c.blanksBetween = at(9, 1) == " " && at(15, 1) == " " && shifted(35, 1) == " " &&
                      shifted(57, 1) == " " && shifted(63, 1) == " " && shifted(70, 1) == " " &&
                      shifted(74, 1) == " ";
    return c;
}

// A remote logon line as the BBS writes it.
inline std::string logonLine(std::string_view name, std::string_view marker = "REGULAR",
                             std::string_view place = "SPRINGFIELD, IL",
                             std::string_view date = "12/21/92", std::string_view speed = "2400") {
    return "14:02 " + std::string(name) + " [" + std::string(marker) + "] - " + std::string(place) +
           " at " + std::string(speed) + " bps " + std::string(date);
}

// A local logon line: "locally" and no speed.
inline std::string localLogonLine(std::string_view name, std::string_view marker = "REGULAR",
                                  std::string_view date = "12/21/92") {
    return "14:02 " + std::string(name) + " [" + std::string(marker) +
           "] - SPRINGFIELD, IL on locally " + std::string(date);
}

inline constexpr std::string_view normalSignOff =
    "14:35 Signed off NORMALLY - Time Logged: 33 with 27 left";
inline constexpr std::string_view carrierSignOff =
    "14:35 Off by DROPPING CARRIER - Time Logged: 33 with 27 left";
inline constexpr std::string_view exceededSignOff =
    "14:35 EXCEEDED their time - Time Logged: 33 with 27 left";

}  // namespace daytally::testing
