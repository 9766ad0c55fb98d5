#include "scan/line_kinds.h"

#include "common/text.h"

namespace daytally {

namespace {
bool beginsWithDigit(std::string_view line) {
    return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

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

bool isTimeStampedLine(std::string_view line) {
    return beginsWithDigit(line);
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
