#include "scan/call_fields.h"

#include <algorithm>

#include "common/text.h"

namespace daytally {

namespace {

constexpr std::string_view newUs = "NEWUS";

// Where the first of each marker stands in a logon line (columns from 1; 0 when absent).
struct LogonMarks {
    long bracket = 0;  // "["
    long close = 0;    // "]"
    long bps = 0;
    long at = 0;
    long locally = 0;
};

LogonMarks logonMarks(std::string_view logon) {
    const auto found = findTexts<"[", "]", "bps", "at", "locally">(logon);
    return {found[0], found[1], found[2], found[3], found[4]};
}

// The minutes between "Logged:" and the blank before "with"; false when they cannot be cut.
bool cutMinutes(std::string_view signOff, std::string_view& minutes) {
    const auto found = findTexts<"Time Logged:", "Logged:", "with">(signOff);
    minutes = " ";
    if (found[0] == 0) return true;
    const long start = found[1] + 7;
    const long end = found[2] - 1;
    if (end - start < 0) return false;
    minutes = cutText(signOff, start, end - start);
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits of a speed written as a blank, 1 to 6 digits and a blank right before "bps" (at
// column `bps`, 7 or more); empty when it is written otherwise.
std::string_view wholeSpeed(std::string_view logon, long bps) {
    const auto blank = static_cast<std::size_t>(bps - 2);  // the blank before "bps", from 0
    if (logon[blank] != ' ') return {};
    std::size_t first = blank;
    while (first > 0 && blank - first < speedWidth && isDigit(logon[first - 1]))
        --first;
    if (first == blank || first == 0 || logon[first - 1] != ' ') return {};
    return logon.substr(first, blank - first);
}

using SpeedText = std::array<char, speedWidth>;

void setSpeed(SpeedText& speed, std::string_view text) {
    std::copy_n(text.begin(), speedWidth, speed.begin());
}

bool cutSpeed(std::string_view logon, const LogonMarks& marks, SpeedText& speed) {
    if (marks.bps == 0) {
        setSpeed(speed, localSpeed);
        return true;
    }
    if (marks.bps - 6 < 1) return false;
    const std::string_view digits = wholeSpeed(logon, marks.bps);
    if (digits.empty()) {
        setSpeed(speed, cutText(logon, marks.bps - 6, 6));
    } else if (digits.size() == speedWidth) {
        setSpeed(speed, digits);
    } else {
        // Right-aligned in the five columns before the closing blank.
        speed.fill(' ');
        std::copy(digits.begin(), digits.end(), speed.end() - 1 - digits.size());
    }
    return true;
}

// The column of the "at" that ends a remote caller's place: that of the last " at " from the
// place start on that ends before the first "bps", so that an "at" inside the caller's name
// ("Natalie Batista") or the place ("Seattle, WA") does not end it; without one, the first
// "at" of the line, 0 when there is none.
long placeEnd(std::string_view logon, const LogonMarks& marks, long start) {
    constexpr std::string_view spacedAt = " at ";
    if (marks.bps > static_cast<long>(spacedAt.size())) {
        const auto found = logon.rfind(spacedAt, static_cast<std::size_t>(marks.bps) - 1 - 4);
        if (found != std::string_view::npos && static_cast<long>(found) + 1 >= start)
            return static_cast<long>(found) + 2;
    }
    return marks.at;
}

// A line with no start or no end of a place of its own has no place.
bool cutPlace(std::string_view logon, const LogonMarks& marks, std::string_view& place) {
    if (marks.close == 0) return true;
    const long start = marks.close + 4;
    const long end = marks.locally > 0 ? marks.locally - 4 : placeEnd(logon, marks, start);
    if (end == 0 && marks.locally == 0) return true;
    if (end - start < 0) return false;
    place = cutText(logon, start, end - start);
    return true;
}

bool isNewUser(std::string_view logon, long bracket, SignOffKind kind) {
    const std::string_view marker = cutText(logon, bracket + 1, 5);
    // A carrier drop compares the marker as written: only capitals match.
    if (kind == SignOffKind::CarrierDrop) return marker == newUs;
    return std::equal(marker.begin(), marker.end(), newUs.begin(), newUs.end(), [](char a, char b) {
        return upperCaseByte(static_cast<unsigned char>(a)) == b;
    });
}

}  // namespace

std::optional<CallFields> callFields(std::string_view logonLine, std::string_view signOffLine,
                                     SignOffKind kind) {
    const LogonMarks marks = logonMarks(logonLine);
    if (marks.bracket - 2 < 0) return std::nullopt;
    const std::string_view head = firstChars(logonLine, marks.bracket - 2);
    std::string_view minutes, place;
    SpeedText speed;
    if (!cutMinutes(signOffLine, minutes) || !cutSpeed(logonLine, marks, speed) ||
        !cutPlace(logonLine, marks, place)) {
        return std::nullopt;
    }
    // Made whole from its parts, which spares clearing it first.
    return CallFields{lastChars(logonLine, 8),
                      firstChars(head, 5),
                      head.size() > 6 ? head.substr(6, 30) : std::string_view(),
                      isNewUser(logonLine, marks.bracket, kind),
                      place,
                      firstChars(signOffLine, 5),
                      speed,
                      minutes,
                      marks.bps == 0};
}

}  // namespace daytally
