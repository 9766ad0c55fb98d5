/*
 * Keeps the date text beside the second it was formatted for, so calls within one second share it.
 */
#include "common/clock.h"

#include <ctime>

namespace daytally {

std::string SystemClock::today() const {
    const std::time_t now = std::time(nullptr);
    // A failed time() gives -1, which equals the initial second_; the empty date_ still forces a
    // first formatting.
    if (now != second_ || date_.empty()) {
        std::tm local{};
        localtime_r(&now, &local);
        char text[16];
        std::strftime(text, sizeof text, "%m-%d-%Y", &local);
        date_ = text;
        second_ = now;
    }
    return date_;
}

}  // namespace daytally
