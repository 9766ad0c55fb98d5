#include "common/processor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/run_error.h"
#include "common/text.h"

#include "support/kernel_cases.h"

namespace daytally {
namespace {

bool same(const Processor& a, const Processor& b) {
    return a.sse2 == b.sse2 && a.ssse3 == b.ssse3 && a.avx2 == b.avx2 && a.neon == b.neon;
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
    const testing::LevelInForce all({.sse2 = true, .ssse3 = true, .avx2 = true, .neon = true});
    EXPECT_TRUE(same(processor(), has));
}

// Each name of the table lowers the level to it, or to what the processor has where it has
// less; none raises it. The check's line names the level in force.
TEST(Processor, ASettingLowersTheLevelToTheOneItNames) {
    const Processor has = processorLevels();
    for (const ProcessorLevel& level : processorLevelTable) {
        const testing::LevelInForce restore(has);
        chooseProcessorLevel(std::string(level.name).c_str());
        const std::string_view expected =
            allowsLevel(has, level.needs) ? level.name : levelName(has);
        EXPECT_EQ(levelName(processor()), expected) << level.name;
        EXPECT_TRUE(allowsLevel(has, processor())) << level.name;
        const std::string line = processorLevelLine(std::string(level.name).c_str());
        EXPECT_EQ(line.rfind("processor level: " + std::string(expected) +
                                 " (DAYTALLY_PROCESSOR=" + std::string(level.name),
                             0),
                  0U)
            << line;
    }
    for (const char* nothing : {static_cast<const char*>(nullptr), ""}) {
        chooseProcessorLevel(nothing);
        EXPECT_TRUE(same(processor(), has));
        EXPECT_EQ(processorLevelLine(nothing), "processor level: " + std::string(levelName(has)) +
                                                   " (the fastest this processor has)");
    }
}

TEST(Processor, ASettingNamingNoLevelFailsWithError5AndTheNamesThereAre) {
    const Processor has = processorLevels();
    for (const char* wrong : {"AVX2", "fast", "sse4", " plain", "plain\x1B[2J"}) {
        try {
            chooseProcessorLevel(wrong);
            ADD_FAILURE() << wrong << " was taken";
        } catch (const RunError& failure) {
            EXPECT_EQ(failure.code, error::illegalArgument);
            EXPECT_EQ(failure.subject.find('\x1B'), std::string::npos) << failure.subject;
            // Written as every failure line writes a setting's control bytes.
            EXPECT_EQ(failure.subject, "DAYTALLY_PROCESSOR=" + shownText(wrong));
            EXPECT_EQ(failure.subject.rfind("DAYTALLY_PROCESSOR=", 0), 0U) << failure.subject;
            EXPECT_NE(failure.words.find("no such processor level"), std::string::npos);
            for (const ProcessorLevel& level : processorLevelTable)
                EXPECT_NE(failure.words.find(level.name), std::string::npos) << failure.words;
        }
        EXPECT_TRUE(same(processor(), has)) << wrong;
    }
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
