#include "scan/line_kinds.h"

#include "common/text.h"

namespace daytally {

namespace {
bool beginsWithDigit(std::string_view line) {
    return !line.empty() && line.front() >= '0' && line.front() <= '9';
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
           dateField.substr(3, 2) == systemDate.substr(3, 2);
}

bool isTimeStampedLine(std::string_view line) {
    return beginsWithDigit(line);
}

bool isSystemLine(std::string_view line) {
    return isTimeStampedLine(line) && (phraseAt(line, 7, "READY") || phraseAt(line, 7, "EVENT") ||
                                       phraseAt(line, 7, "BBS") || phraseAt(line, 7, "*"));
}

bool isSeparatorLine(std::string_view line) {
    return phraseAt(line, 1, "-----");
}

bool isDetailLine(std::string_view line) {
    return !beginsWithDigit(line);
}

bool isCopiedLine(std::string_view line) {
    // The filter's tests in their order; the first that holds decides.
    if (phraseAt(line, 7, "READY")) return false;
    if (phraseAt(line, 7, "EVENT")) return false;
    if (phraseAt(line, 7, "BBS")) return false;
    if (phraseAt(line, 1, "-----")) return false;
    if (phraseAt(line, 7, "*")) return false;
    return beginsWithDigit(line);
}

bool isSignOffLine(std::string_view line) {
    return phraseAt(line, 7, signedOffNormally) || phraseAt(line, 7, offByDroppingCarrier) ||
           phraseAt(line, 7, exceededTheirTime);
}

}  // namespace daytally
