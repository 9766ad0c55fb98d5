#include "display/caller_fields.h"

namespace daytally {

// Text by text, so each keeps its room for the next caller line.
void clearCallerFields(CallerFields& fields) {
    for (std::string* text :
         {&fields.logonDate, &fields.logonHead, &fields.logonTime, &fields.callerName,
          &fields.placeText, &fields.logoffTime, &fields.speedText}) {
        text->clear();
    }
    for (std::string* flag :
         {&fields.newUserFlag, &fields.carrierFlag, &fields.exceededFlag, &fields.minutesText}) {
        flag->assign(1, ' ');
    }
}

}  // namespace daytally
