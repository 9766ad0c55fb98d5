#include "common/processor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/kernel_cases.h"

namespace daytally {
namespace {

bool same(const Processor& a, const Processor& b) {
    return a.sse2 == b.sse2 && a.avx2 == b.avx2;
}

TEST(Processor, TheLevelsInForceAreTheProcessorsUntilATestLowersThem) {
    const Processor has = processorLevels();
    EXPECT_TRUE(same(processor(), has));
    {
        const testing::LevelInForce plain(Processor{});
        EXPECT_TRUE(same(processor(), Processor{}));
    }
    EXPECT_TRUE(same(processor(), has));
}

TEST(Processor, ATestCannotRaiseALevelTheProcessorLacks) {
    const Processor has = processorLevels();
    const testing::LevelInForce all({.sse2 = true, .avx2 = true});
    EXPECT_TRUE(same(processor(), has));
}

// CI runs the tests under emulated processors and names the level each one has, so that a run
// on the wrong processor, which would test only the fastest versions, fails.
TEST(Processor, IsTheLevelTheRunnerExpects) {
    const char* expected = std::getenv("DAYTALLY_EXPECT_PROCESSOR");
    if (expected == nullptr) GTEST_SKIP() << "DAYTALLY_EXPECT_PROCESSOR is not set";
    EXPECT_EQ(testing::nameOf(processorLevels()), expected);
    EXPECT_EQ(testing::nameOf(processor()), expected);
}

}  // namespace
}  // namespace daytally
