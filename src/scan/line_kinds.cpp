#include "scan/line_kinds.h"

#include <algorithm>
#include <chrono>

#include "common/text.h"

namespace daytally {

namespace {
// The phrase stands at column 7; inline, as the filter asks this of every line.
template <std::size_t N>
bool atColumn7(std::string_view line, const char (&phrase)[N]) {
    constexpr std::size_t length = N - 1;
    return line.size() >= 6 + length && line.compare(6, length, phrase) == 0;
}
}  // namespace

bool isDatedLine(std::string_view line) {
    return line.find('/') != std::string_view::npos;
}

std::string_view dateField(std::string_view line) {
    return lastChars(line, 8);
}

bool isTodaysDay(std::string_view dateField, std::string_view systemDate) {
    return dateField.size() >= 5 && systemDate.size() >= 5 &&
           dateField.substr(0, 2) == systemDate.substr(0, 2) &&
           dateField.substr(3, 2) == systemDate.substr(3, 2);
}

std::optional<long> realDate(std::string_view field) {
    if (field.size() != 8 || field[2] != '/' || field[5] != '/') return std::nullopt;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        const char tens = field[3 * i];
        const char ones = field[3 * i + 1];
        if (!digit(tens) || !digit(ones)) return std::nullopt;
        parts[i] = (tens - '0') * 10 + (ones - '0');
    }
    const int year = parts[2] >= 80 ? 1900 + parts[2] : 2000 + parts[2];
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(parts[0])),
                                           std::chrono::day(static_cast<unsigned>(parts[1]))};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date).time_since_epoch().count();
}

std::string dateFieldOf(std::string_view systemDate) {
    if (systemDate.size() < 10) return std::string(systemDate);
    return std::string(systemDate.substr(0, 2)) + "/" + std::string(systemDate.substr(3, 2)) + "/" +
           std::string(systemDate.substr(8, 2));
}

bool isTheDay(std::string_view dateField, std::string_view systemDate, bool wholeDay) {
    if (!wholeDay) return isTodaysDay(dateField, systemDate);
    return dateField == dateFieldOf(systemDate);
}

LaterDateWatch::LaterDateWatch(std::string_view startLine, long minimumDays)
    : minimumDays_(minimumDays) {
    const std::string_view field = dateField(startLine);
    startDay_ = realDate(field);
    if (startDay_) std::memcpy(&startField_, field.data(), 8);
}

bool LaterDateWatch::isLaterDate(std::string_view field) const {
    if (!startDay_) return false;
    const auto day = realDate(field);
    return day && *day - *startDay_ >= minimumDays_;
}

bool isSystemLine(std::string_view line) {
    return isTimeStampedLine(line) && (atColumn7(line, "READY") || atColumn7(line, "EVENT") ||
                                       atColumn7(line, "BBS") || atColumn7(line, "*"));
}

bool isCopiedLine(std::string_view line) {
    // A line that begins with a digit cannot begin with "-----", so no separator is copied.
    return isTimeStampedLine(line) && !isSystemLine(line);
}

std::optional<SignOffKind> signOffKindOf(std::string_view line) {
    // The phrases differ in their first letter, so most lines are told apart by one byte.
    if (line.size() < 7) return std::nullopt;
    switch (line[6]) {
        case 'S':
            if (phraseAt(line, 7, signedOffNormally)) return SignOffKind::Normal;
            break;
        case 'O':
            if (phraseAt(line, 7, offByDroppingCarrier)) return SignOffKind::CarrierDrop;
            break;
        case 'E':
            if (phraseAt(line, 7, exceededTheirTime)) return SignOffKind::ExceededTime;
            break;
    }
    return std::nullopt;
}

}  // namespace daytally
