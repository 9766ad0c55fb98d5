#include "display/caller_fields.h"

namespace daytally {

void clearCallerFields(CallerFields& fields) {
    fields = CallerFields{};
}

}  // namespace daytally
