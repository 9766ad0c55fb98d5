#pragma once

#include <optional>
#include <string_view>

#include "scan/line_kinds.h"

namespace daytally {

// The fields of one call, read from its logon line and its sign-off line: views into the two
// lines, or into texts written into the program. Columns count from 1; each marker is taken at
// its first occurrence.
struct CallFields {
    std::string_view logonDate;   // the logon line's last 8 characters
    std::string_view logonTime;   // its first 5 characters, from the head before "["
    std::string_view callerName;  // up to 30 characters of the head from column 7
    bool newUser = false;         // "NEWUS" right after the first "["
    std::string_view place;       // from 4 after "]" to "at", or to 4 before "locally"
    std::string_view logoffTime;  // the sign-off line's first 5 characters
    std::string_view speed;       // the 6 characters before "bps", or "38400 " without it
    std::string_view minutes;     // after "Logged:" to 2 before "with", or one blank
};

// The speed a logon line without "bps" gets: a local logon.
inline constexpr std::string_view localSpeed = "38400 ";

// The fields of the call whose sign-off line of `kind` follows `logonLine`; nothing when the
// pair is malformed: a cut would start before column 1 or have a negative length (no "[" past
// column 1, "with" too close after "Logged:", "bps" before column 7, a place that would end
// before it starts).
std::optional<CallFields> callFields(std::string_view logonLine, std::string_view signOffLine,
                                     SignOffKind kind);

}  // namespace daytally
