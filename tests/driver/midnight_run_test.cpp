// A whole run with a clock of its own: one started just before midnight keeps to its day from
// the start line to the last caller line.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/clock.h"
#include "console/console.h"
#include "driver/run_sequence.h"
#include "support/e2e.h"
#include "support/midnight_clock.h"

namespace daytally {
namespace {

using testing::crlf;
using Lines = std::vector<std::string>;

using testing::MidnightClock;

// Runs in a fresh temporary directory, as the program does in the BBS's directory.
class MidnightRun : public ::testing::Test {
 protected:
    MidnightRun() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path);
    }
    ~MidnightRun() override { std::filesystem::current_path(previous_); }

    testing::TempDir dir;

 private:
    std::filesystem::path previous_;
};

std::string caller(int i) {
    return "CALLER " + std::to_string(100 + i);
}

// Yesterday's last call, then the day of 12/21/92 with `calls` calls, each with a bulletin read.
Lines dayLog(int calls) {
    Lines log = {"---------- Sunday 12/20/92",
                 "23:10 LATE CALLER [REGULAR] - TOONTOWN, CA at 2400 bps 12/20/92",
                 "23:40 Signed off NORMALLY - Time Logged: 30 with 30 left",
                 "---------- Monday 12/21/92"};
    for (int i = 0; i < calls; ++i) {
        std::string at = std::to_string(i) + ":";
        if (at.size() < 3) at.insert(0, 1, '0');
        log.push_back(at + "05 " + caller(i) + " [REGULAR] - SPRINGFIELD, IL at 2400 bps 12/21/92");
        log.push_back("      Bulletin #3 read");
        log.push_back(at + "35 Signed off NORMALLY - Time Logged: 30 with 30 left");
    }
    return log;
}

TEST_F(MidnightRun, KeepsToItsDayForTheStartLineAndTheListedCalls) {
    constexpr int calls = 24;
    dir.write("NODE1.LOG", crlf(dayLog(calls)));
    dir.write("NODE1.CFG", crlf({"NODE1.LOG", "Midnight BBS", "Sam SysOp", "TODAY.BBS", "Y"}));
    const MidnightClock clock("12-21-1992", "12-22-1992");
    NoKeys keys;
    Console console(keys);

    runDaytally("NODE1.CFG", console, clock);

    EXPECT_GE(clock.readings(), 1);
    const auto lines = [&] {
        Lines split;
        const std::string text = dir.read("TODAY.BBS");
        for (std::size_t at = 0; at < text.size();) {
            const auto end = text.find("\r\n", at);
            split.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return split;
    }();
    ASSERT_EQ(lines.size(), 8u + calls + 14u);
    for (int i = 0; i < calls; ++i) {
        SCOPED_TRACE(caller(i));
        EXPECT_NE(lines[8 + i].find("12/21/92 @0A@"), std::string::npos);
        EXPECT_NE(lines[8 + i].find(caller(i) + std::string(10, ' ') + "SPRINGFIELD, IL"),
                  std::string::npos);
    }
    EXPECT_NE(lines[8 + calls + 1].find(" Statistics For 12/21/92 "), std::string::npos);
    // The calls listed and the events counted are those of the same, whole day.
    const std::string callsLine = "@0F@Number of Calls.:@0B@ 24    @0F@Dropped";
    const std::string bulletinsLine =
        "@0D@Newsletter Read.:@0E@ 0     @0D@Bulletins Read..:@0E@ 24 ";
    EXPECT_EQ(lines[8 + calls + 2].substr(0, callsLine.size()), callsLine);
    EXPECT_EQ(lines[8 + calls + 5].substr(0, bulletinsLine.size()), bulletinsLine);
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
}

}  // namespace
}  // namespace daytally
