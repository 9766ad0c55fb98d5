#pragma once

#include <string>

#include "common/clock.h"

namespace daytally::testing {

// Tells `before` at its first `late` readings and `after` at every later one: midnight passes
// while the run goes on.
class MidnightClock : public Clock {
 public:
    MidnightClock(std::string before, std::string after, int late = 1)
        : before_(std::move(before)), after_(std::move(after)), late_(late) {}
    std::string today() const override { return readings_++ < late_ ? before_ : after_; }
    int readings() const { return readings_; }

 private:
    std::string before_, after_;
    int late_;
    mutable int readings_ = 0;
};

}  // namespace daytally::testing
