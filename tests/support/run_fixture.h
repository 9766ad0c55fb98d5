#pragma once

// A normal run's state with a scripted console and a fixed date, for the tests of the phases.

#include <string>

#include "common/clock.h"
#include "console/console.h"
#include "scan/run.h"

namespace daytally::testing {

struct RunFixture {
    explicit RunFixture(const Clock& date) : clock(date) {}
    RunFixture() : RunFixture(fixedDate) {}

    static inline const FixedClock fixedDate{"12-21-1992"};
    NoKeys keys;
    Console console{keys};
    const Clock& clock;
    FailureNote note;
    Run run{{"NODE1.LOG", std::string(45, '*'), "Sam Sysop", "BULL.ANS", "Y"},
            {},
            Progress(console),
            console,
            clock,
            note};
};

}  // namespace daytally::testing
