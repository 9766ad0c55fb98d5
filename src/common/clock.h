#pragma once

#include <string>

namespace daytally {

// Today's local date as the text MM-DD-YYYY.
class Clock {
 public:
    virtual ~Clock() = default;
    virtual std::string today() const = 0;
};

class SystemClock : public Clock {
 public:
    std::string today() const override;
};

// A clock that tests set.
class FixedClock : public Clock {
 public:
    explicit FixedClock(std::string date) : date(std::move(date)) {}
    std::string today() const override { return date; }
    std::string date;
};

}  // namespace daytally
