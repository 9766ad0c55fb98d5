/*
 * Tests log lines by their bytes and turns dates into day numbers; LaterDateWatch parses its start
 * line once, and the inline showsLaterDate passes on to isLaterDate only lines that survive its
 * byte comparisons.
 */
#include "scan/line_kinds.h"

#include <algorithm>

#include "common/text.h"

namespace daytally {

bool isDatedLine(std::string_view line) {
    return line.find('/') != std::string_view::npos;
}

std::string_view dateField(std::string_view line) {
    return lastChars(line, 8);
}

std::string dateFieldOf(std::string_view systemDate) {
    if (systemDate.size() < 10) return std::string(systemDate);
    // Skips the century: "03-09-1994" gives "03/09/94".
    return std::string(systemDate.substr(0, 2)) + "/" + std::string(systemDate.substr(3, 2)) + "/" +
           std::string(systemDate.substr(8, 2));
}

LaterDateWatch::LaterDateWatch(std::string_view startLine, long minimumDays)
    : minimumDays_(minimumDays) {
    const std::string_view field = dateField(startLine);
    startDay_ = realDate(field);
    // Without a real date the word stays 0, and isLaterDate then answers false for every field.
    if (startDay_) std::memcpy(&startField_, field.data(), 8);
}

bool LaterDateWatch::isLaterDate(std::string_view field) const {
    if (!startDay_) return false;
    const auto day = realDate(field);
    // With a minimum of 2, a start of 03/09/94 rejects 03/10/94 (1 day) and accepts 03/11/94;
    // earlier dates give a negative difference.
    return day && *day - *startDay_ >= minimumDays_;
}

bool isSystemLine(std::string_view line) {
    return isTimeStampedLine(line) && (atColumn7(line, "READY") || atColumn7(line, "EVENT") ||
                                       atColumn7(line, "BBS") || atColumn7(line, "*"));
}

}  // namespace daytally
