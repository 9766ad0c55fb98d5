#pragma once

#include <optional>
#include <string_view>

namespace daytally {

// How the lines of the activity log are told apart. Columns count from 1; every test is byte
// for byte with letter case significant, and a line too short for a test fails it.

inline constexpr std::string_view signedOffNormally = "Signed off NORMALLY";
inline constexpr std::string_view offByDroppingCarrier = "Off by DROPPING CARRIER";
inline constexpr std::string_view exceededTheirTime = "EXCEEDED their time";

// Holds "/" anywhere.
bool isDatedLine(std::string_view line);
// The last 8 characters (MM/DD/YY), or the whole line when it is shorter.
std::string_view dateField(std::string_view line);
// The month and day of a date field (MM/DD/YY, its characters 1-2 and 4-5) equal those of the
// system date (MM-DD-YYYY). The year is not compared, so a BBS whose clock was set back whole
// years keeps working; a date field shorter than 5 characters never matches.
bool isTodaysDay(std::string_view dateField, std::string_view systemDate);

// Begins with a digit.
bool isTimeStampedLine(std::string_view line);
// A time-stamped line with "READY", "EVENT", "BBS" or "*" at column 7.
bool isSystemLine(std::string_view line);
// A line after the start line that goes to the scan file: time-stamped and no system line.
bool isCopiedLine(std::string_view line);
enum class SignOffKind { Normal, CarrierDrop, ExceededTime };

// The kind of a sign-off line, by its phrase at column 7; nothing for any other line.
std::optional<SignOffKind> signOffKindOf(std::string_view line);

}  // namespace daytally
