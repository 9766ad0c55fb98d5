// SIGINT, SIGTERM and SIGKILL at random moments of a run over a large log: the bulletin is
// always the old one or the complete new one, never a part of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "reliability.h"

namespace daytally::testing {
namespace {

const std::string oldBulletin = "the old bulletin\r\n";

// Temporary files beside the bulletin: every name but the node's own files, the scan file and
// the lock file a killed run leaves (empty, and taken over by the next run).
std::vector<std::string> strayFiles(const TempDir& dir, const Node& node) {
    std::vector<std::string> stray;
    for (const auto& name : dir.names()) {
        if (name != node.config && name != node.log && name != node.display &&
            name != "ACTSCAN.DAT" && name != "ACTSCAN.LCK")
            stray.push_back(name);
    }
    return stray;
}

TEST(Interruption, BulletinIsTheOldOrTheWholeNewOne) {
    const Node node;
    // 300,000 lines, enough for a signal to fall anywhere in the run.
    const std::string log = largeLog(sanitized ? 10'000 : 60'000, "NIGHT", todayLogDate());

    TempDir reference;
    writeConfiguration(reference, node);
    reference.write(node.log, log);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(runIn(reference.path, {node.config}).status, 0);
    const auto runTime = std::chrono::steady_clock::now() - started;
    const std::string newBulletin = reference.read(node.display);
    ASSERT_GT(newBulletin.size(), 100'000u);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(runTime * 1.2);
    std::uniform_int_distribution<long> delay(0, longest.count());

    TempDir dir;
    writeConfiguration(dir, node);
    dir.write(node.log, log);
    const int signals[] = {SIGINT, SIGTERM, SIGKILL};
    int interrupted = 0, old = 0, complete = 0;
    for (int run = 0; run < 50; ++run) {
        const int signal = signals[run % 3];
        SCOPED_TRACE("run " + std::to_string(run) + ", signal " + std::to_string(signal));
        dir.write(node.display, oldBulletin);
        const auto strayBefore = strayFiles(dir, node);
        Child child(dir.path, {node.config});
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        child.signal(signal);
        const Outcome result = child.wait();
        if (result.signal != 0) {
            ++interrupted;
            EXPECT_EQ(result.signal, signal);
        } else {
            EXPECT_EQ(result.status, 0) << result.err;
        }
        const std::string bulletin = dir.read(node.display);
        EXPECT_TRUE(bulletin == oldBulletin || bulletin == newBulletin)
            << "a bulletin of " << bulletin.size() << " bytes";
        old += bulletin == oldBulletin;
        complete += bulletin == newBulletin;
        // Only a killed run may leave its temporary file; a run that writes the bulletin
        // removes those that killed runs left before it.
        const auto strayAfter = strayFiles(dir, node);
        if (signal != SIGKILL) {
            EXPECT_TRUE(std::ranges::includes(strayBefore, strayAfter));
        }
        EXPECT_LE(strayAfter.size(), 1u);
    }
    EXPECT_GT(interrupted, 0);
    EXPECT_GT(old, 0);

    // After all that, a run without interruption finishes as if nothing had happened.
    dir.write(node.display, oldBulletin);
    const Outcome last = runIn(dir.path, {node.config});
    EXPECT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(dir.read(node.display), newBulletin);
    EXPECT_FALSE(dir.exists("ACTSCAN.DAT"));
    EXPECT_FALSE(dir.exists("ACTSCAN.LCK"));
    EXPECT_EQ(strayFiles(dir, node), std::vector<std::string>{});
    std::cout << interrupted << " of 50 runs interrupted; " << old << " left the old bulletin, "
              << complete << " the new one\n";
}

}  // namespace
}  // namespace daytally::testing
