#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "scan/line_kinds.h"

namespace daytally {

inline constexpr std::size_t speedWidth = 6;

// The fields of one call, read from its logon line and its sign-off line: views into the two
// lines, or into texts written into the program; only the speed is held here, as a speed taken
// whole is made rather than cut. Columns count from 1; each marker is taken at its first
// occurrence.
struct CallFields {
    std::string_view logonDate;   // the logon line's last 8 characters
    std::string_view logonTime;   // its first 5 characters, from the head before "["
    std::string_view callerName;  // up to 30 characters of the head from column 7
    bool newUser = false;         // "NEWUS" right after the first "["
    std::string_view place;       // from 4 after "]" to "at", or to 4 before "locally"
    std::string_view logoffTime;  // the sign-off line's first 5 characters
    // A speed written as a blank, 1 to 6 digits, a blank and "bps": the number right-aligned
    // in 5 columns and a blank, or its 6 digits alone. Any other line with "bps": the 6
    // characters before it. Without "bps": "38400 ".
    std::array<char, speedWidth> speedText{};
    std::string_view minutes;  // after "Logged:" to 2 before "with", or one blank
    bool local = false;        // no "bps": a local logon, whatever the speed of a remote call

    std::string_view speed() const { return {speedText.data(), speedText.size()}; }
};

// The speed a logon line without "bps" shows: a local logon.
inline constexpr std::string_view localSpeed = "38400 ";

// The fields of the call whose sign-off line of `kind` follows `logonLine`; nothing when the
// pair is malformed: a cut would start before column 1 or have a negative length (no "[" past
// column 1, "with" too close after "Logged:", "bps" before column 7, a place that would end
// before it starts).
std::optional<CallFields> callFields(std::string_view logonLine, std::string_view signOffLine,
                                     SignOffKind kind);

}  // namespace daytally
