#include "scan/counting_thread.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scan/event_counting.h"

namespace daytally {
namespace {

// Lines of a log with the counted phrases here and there, enough for many batches.
std::vector<std::string> manyLines(std::size_t count) {
    std::mt19937 random(7);
    std::vector<std::string> lines;
    for (std::size_t n = 0; n < count; ++n) {
        std::string line = "   line ";
        line += std::to_string(n);
        for (std::size_t i = random() % 3; i > 0; --i) {
            line += ' ';
            line += countedPhrases[random() % countedPhrases.size()].phrase;
        }
        line.append(random() % 40, '.');
        lines.push_back(line);
    }
    return lines;
}

DailyCounters countedInPlace(const std::vector<std::string>& lines) {
    DailyCounters counters;
    for (const std::string& line : lines)
        countEvents(line, counters);
    return counters;
}

TEST(CountingThread, CountsWhatCountingInPlaceCounts) {
    const std::vector<std::string> lines = manyLines(60000);  // some 20 batches
    DailyCounters counters;
    counters.callCount = 3;  // left alone
    counters.bulletinsRead = 5;
    {
        CountingThread thread(counters);
        for (const std::string& line : lines)
            thread.count(line);
        thread.finish();
    }
    DailyCounters expected = countedInPlace(lines);
    expected.callCount = 3;
    expected.bulletinsRead += 5;
    EXPECT_EQ(counters, expected);
}

// A line too long for a batch, one that fills a batch exactly, and empty lines.
TEST(CountingThread, CountsLinesOfEveryLength) {
    const std::string bulletin = "Bulletin";
    std::string tooLong = bulletin;
    tooLong.append(CountingThread::batchSize, 'x');
    std::string fillsABatch(CountingThread::batchSize - sizeof(std::uint32_t) - bulletin.size(),
                            'y');
    fillsABatch += bulletin;
    const std::vector<std::string> lines = {"", tooLong, fillsABatch, "", "DOOR #", bulletin};
    DailyCounters counters;
    CountingThread thread(counters);
    for (const std::string& line : lines)
        thread.count(line);
    thread.finish();
    EXPECT_EQ(counters, countedInPlace(lines));
    EXPECT_EQ(counters.bulletinsRead, 3);
}

TEST(CountingThread, EndsWithoutFinishingAndAddsNothing) {
    const std::vector<std::string> lines = manyLines(20000);
    DailyCounters counters;
    {
        CountingThread thread(counters);
        for (const std::string& line : lines)
            thread.count(line);
    }
    EXPECT_EQ(counters, DailyCounters{});
}

TEST(CountingThread, FinishesWithNothingCounted) {
    DailyCounters counters;
    CountingThread thread(counters);
    thread.finish();
    thread.finish();
    EXPECT_EQ(counters, DailyCounters{});
}

}  // namespace
}  // namespace daytally
