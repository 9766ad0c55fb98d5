#pragma once

#include <ctime>
#include <string>

#include "common/large_files.h"

namespace daytally {

// Today's local date as the text MM-DD-YYYY.
class Clock {
 public:
    virtual ~Clock() = default;
    virtual std::string today() const = 0;
};

// Reads the time for every call but formats the date again only when the second has changed.
class SystemClock : public Clock {
 public:
    std::string today() const override;

 private:
    mutable std::time_t second_ = -1;
    mutable std::string date_;
};

// A clock that tests set.
class FixedClock : public Clock {
 public:
    explicit FixedClock(std::string date) : date(std::move(date)) {}
    std::string today() const override { return date; }
    std::string date;
};

}  // namespace daytally
