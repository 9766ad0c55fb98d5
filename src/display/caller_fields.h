/*
 * Keeps the pieces of one caller line as separate strings that can be reused from call to call:
 * clearCallerFields returns them to the state of a new object, seven empty and four holding one
 * blank.
 */
#pragma once

#include <string>

namespace daytally {

enum class SignOffKind { Normal, CarrierDrop, ExceededTime };

// The texts that make up one caller line.
struct CallerFields {
    std::string logonDate;
    std::string logonHead;
    std::string logonTime;
    std::string callerName;
    std::string placeText;
    std::string logoffTime;
    std::string speedText;
    std::string newUserFlag = " ";
    std::string carrierFlag = " ";
    std::string exceededFlag = " ";
    std::string minutesText = " ";

    bool operator==(const CallerFields&) const = default;
};

void clearCallerFields(CallerFields& fields);

}  // namespace daytally
