#pragma once

#include <optional>
#include <string_view>

namespace daytally {

// The fields read from time-stamped lines of the activity log. Markers are found at their first
// occurrence. A field whose marker is missing is nullopt; one whose end would lie before its
// start is empty (the caller lines apply their own stricter cuts).

// Columns 1 to 5, HH:MM.
std::string_view timeField(std::string_view line);
// Column 7 to the end.
std::string_view eventText(std::string_view line);

// Sign-off line: after the first "Logged:" up to two characters before the first "with";
// present only when the line holds "Time Logged:".
std::optional<std::string_view> timeLoggedText(std::string_view line);

// Logon line: column 7 up to two characters before the first "[".
std::optional<std::string_view> callerName(std::string_view line);
// Logon line: the 5 characters after the first "[" ("NEWUS" for a new user).
std::optional<std::string_view> newUserMarker(std::string_view line);
// Logon line: from the fourth character after the first "]" to just before the first "at",
// or to the fifth character before the first "locally" when the line holds that.
std::optional<std::string_view> placeText(std::string_view line);
// Logon line: the 6 characters that end just before the first "bps".
std::optional<std::string_view> speedText(std::string_view line);

}  // namespace daytally
