#pragma once

// A normal run's state with a scripted console and a fixed date, for the tests of the phases.

#include <optional>
#include <string>
#include <vector>

#include "common/asked_day.h"
#include "common/clock.h"
#include "console/console.h"
#include "console/progress.h"
#include "display/display_file.h"
#include "scan/board_scan.h"
#include "scan/node.h"
#include "scan/scan_lock.h"
#include "scan/scanned_day.h"

namespace daytally::testing {

struct RunFixture {
    explicit RunFixture(const Clock& date) : clock(date) {}
    RunFixture() : RunFixture(fixedDate) {}

    // The scan phase of a run of `node` alone, as the run sequence calls it.
    void scan() {
        std::vector<BoardNode> nodes{node};
        ProgressTally lines(progress);
        day = scanActivityLog(nodes, asked, clock,
                              {lines, note, [] {}, [this] { scanLock.emplace(console); }});
        node = nodes.front();
    }
    // The writing phase of that run, from what `day` holds.
    void write() {
        ProgressTally signOffs(progress, 1);
        writeDisplayFile({node}, day, {}, {signOffs, note, [] {}});
    }

    static inline const FixedClock fixedDate{"12-21-1992"};
    NoKeys keys;
    Console console{keys};
    const Clock& clock;
    FailureNote note;
    Progress progress{console};
    BoardNode node{"", "", {}, {"NODE1.LOG", std::string(45, '*'), "Sam Sysop", "BULL.ANS", "Y"}};
    std::optional<AskedDay> asked{};  // --day
    ScannedDay day{};
    std::optional<ScanLock> scanLock{};
};

}  // namespace daytally::testing
