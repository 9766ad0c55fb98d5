#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "common/asked_day.h"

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
// years keeps working; a date field shorter than 5 characters never matches. Inline, as every
// call of the day asks it.
inline bool isTodaysDay(std::string_view dateField, std::string_view systemDate) {
    return dateField.size() >= 5 && systemDate.size() >= 5 &&
           dateField.substr(0, 2) == systemDate.substr(0, 2) &&
           dateField.substr(3, 2) == systemDate.substr(3, 2);
}

// Begins with a digit.
inline bool isTimeStampedLine(std::string_view line) {
    return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

// The phrase stands at column 7; compared inline, in as few words as it is long, as the
// scan and the writing ask this of every call's line.
template <std::size_t N>
bool atColumn7(std::string_view line, const char (&phrase)[N]) {
    constexpr std::size_t length = N - 1;
    return line.size() >= 6 + length && std::memcmp(line.data() + 6, phrase, length) == 0;
}
template <const std::string_view& phrase>
bool atColumn7(std::string_view line) {
    return line.size() >= 6 + phrase.size() &&
           std::memcmp(line.data() + 6, phrase.data(), phrase.size()) == 0;
}

// A time-stamped line with "READY", "EVENT", "BBS" or "*" at column 7.
bool isSystemLine(std::string_view line);

// A line whose date field shows the day it was written: a call's line (time-stamped, no system
// line) or a day's heading (a line that begins with neither a digit nor a blank). Indented
// detail lines (a blank or a tab first) and the BBS's own lines may name any date.
inline bool showsItsDay(std::string_view line) {
    if (line.empty() || line.front() == ' ' || line.front() == '\t') return false;
    return !isTimeStampedLine(line) || !isSystemLine(line);
}

// The date field MM/DD/YY of a system date MM-DD-YYYY.
std::string dateFieldOf(std::string_view systemDate);
// The date field is the day of `systemDate`: its month and day, and, for a whole day, its year
// (the field is then exactly dateFieldOf(systemDate)).
// Compared in place, as every call asks it.
inline bool isTheDay(std::string_view dateField, std::string_view systemDate, bool wholeDay) {
    if (!isTodaysDay(dateField, systemDate)) return false;
    if (!wholeDay) return true;
    return dateField.size() == 8 && systemDate.size() >= 10 && dateField[2] == '/' &&
           dateField[5] == '/' && dateField.substr(6, 2) == systemDate.substr(8, 2);
}

// Tells, of each line after the start line, whether it shows a later date than the start
// line's: a line that shows its day (showsItsDay) whose date field is a real date `minimumDays`
// or more after the start line's. Two days on show a start line of today to have been today's
// day of an earlier year: a log that is never rotated holds every year's day of today, and a
// log that runs into the next day does not end today's part. One day on ends the part of a day
// asked for. A start line whose date field is no real date is never shown to be earlier.
class LaterDateWatch {
 public:
    LaterDateWatch(std::string_view startLine, long minimumDays);

    // Asked of every line: a line that does not end in a date, or ends with the start line's
    // own date field, costs a comparison or two.
    bool showsLaterDate(std::string_view line) const {
        if (line.size() < 8) return false;
        std::uint64_t field;
        std::memcpy(&field, line.data() + line.size() - 8, 8);
        // Both "/" where a date has them, and not the start line's own date.
        if ((field & slashes) != slashesWanted || field == startField_ || !showsItsDay(line))
            return false;
        return isLaterDate(line.substr(line.size() - 8));
    }

 private:
    bool isLaterDate(std::string_view field) const;

    // The date field's 8 bytes as one word: its bytes 3 and 6 (from 1) hold "/" in a date, which
    // lie 16 and 40 bits in from either end.
    static constexpr std::uint64_t slashes =
        (std::uint64_t{0xFF} << 16) | (std::uint64_t{0xFF} << 40);
    static constexpr std::uint64_t slashesWanted =
        (std::uint64_t{'/'} << 16) | (std::uint64_t{'/'} << 40);
    // Never equal to a line's field where the start line has no real date: no "/" in it.
    std::uint64_t startField_ = 0;
    std::optional<long> startDay_;
    long minimumDays_;
};

// A line after the start line that goes to the scan file: time-stamped and no system line.
// Inline, as the scan asks it of every line, and most are detail lines, told by one byte. A
// line that begins with a digit cannot begin with "-----", so no separator is copied.
inline bool isCopiedLine(std::string_view line) {
    return isTimeStampedLine(line) && !isSystemLine(line);
}
enum class SignOffKind { Normal, CarrierDrop, ExceededTime };

// The kind of a sign-off line, by its phrase at column 7; nothing for any other line. Inline,
// as the writing asks it of every line of the scan file.
inline std::optional<SignOffKind> signOffKindOf(std::string_view line) {
    // The phrases differ in their first letter, so most lines are told apart by one byte.
    if (line.size() < 7) return std::nullopt;
    switch (line[6]) {
        case 'S':
            if (atColumn7<signedOffNormally>(line)) return SignOffKind::Normal;
            break;
        case 'O':
            if (atColumn7<offByDroppingCarrier>(line)) return SignOffKind::CarrierDrop;
            break;
        case 'E':
            if (atColumn7<exceededTheirTime>(line)) return SignOffKind::ExceededTime;
            break;
    }
    return std::nullopt;
}

}  // namespace daytally
