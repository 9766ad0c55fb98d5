#include "display/statistics_values.h"

#include <gtest/gtest.h>

#include "display/display_lines.h"
#include "scan/event_counting.h"

namespace daytally {
namespace {

TEST(StatisticsValues, ValueTexts) {
    struct Case {
        long long count;
        std::string text;
    };
    // Never cut: a count of 100 or more keeps all its digits.
    const Case cases[] = {{0, " 0 "},          {7, " 7 "},        {42, " 42"},
                          {99, " 99"},         {100, " 100"},     {123, " 123"},
                          {32768, " 32768"},   {40000, " 40000"}, {99999, " 99999"},
                          {100000, " 100000"}, {-5, "-5 "},       {-123, "-123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        DailyCounters counters;
        counters[Counter::callCount] = c.count;
        EXPECT_EQ(formatStatistics(counters)[0], c.text);
    }
}

TEST(StatisticsValues, PadValue) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {{"", "   "}, {" 1", " 1 "}, {" 12", " 12"}, {" 1234", " 1234"}};
    for (const auto& c : cases) {
        std::string text = c.in;
        padValue(text);
        EXPECT_EQ(text, c.out);
    }
}

// Each counter stands after its own label: give every counter a different count.
TEST(StatisticsValues, EveryCounterAfterItsLabel) {
    DailyCounters counters;
    for (std::size_t i = 0; i < counterCount; ++i) {
        counters[counterRows[i].counter] = static_cast<long long>(10 + i);
    }
    const auto values = formatStatistics(counters);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].substr(1), std::to_string(10 + i));
        EXPECT_EQ(values[i][0], ' ');
    }
    EXPECT_EQ(counterRows[0].label, "@0F@Number of Calls.:@0B@");
    EXPECT_EQ(counterRows[0].counter, Counter::callCount);
    EXPECT_EQ(counterRows[1].counter, Counter::droppedCarriers);
    EXPECT_EQ(counterRows[2].counter, Counter::timeExceeded);
    EXPECT_EQ(counterRows[14].label, "    @0F@New Users..............:@0B@");
    EXPECT_EQ(counterRows[14].counter, Counter::newUsers);
    EXPECT_EQ(counterRows[23].label, "    @0F@Local Logons...........:@0B@");
    EXPECT_EQ(counterRows[23].counter, Counter::localLogons);
}

// The statistics lines of the bulletin's tail, as one text.
std::string statisticsBlock(const DailyCounters& counters) {
    const auto lines = tailLines(counters, "12/21/92");
    std::string block;
    for (std::size_t line = 2; line < 2 + statisticsLineCount; ++line)
        block += lines[line] + "\n";
    return block;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Every counter stands in the written block once, after its own label, whatever the table
// holds: each gets a count of its own, which appears nowhere else.
TEST(StatisticsValues, TheBlockShowsEveryCounterOnce) {
    DailyCounters counters;
    for (std::size_t i = 0; i < counterCount; ++i)
        counters.counts[i] = static_cast<long long>(1000 + i);
    const std::string block = statisticsBlock(counters);
    for (const CounterRow& row : counterRows) {
        const std::string value = std::to_string(counters[row.counter]);
        const std::string label(row.label.substr(row.label.find_first_not_of(' ')));
        EXPECT_EQ(occurrences(block, value), 1U) << row.label;
        EXPECT_EQ(occurrences(block, label + " " + value), 1U) << row.label;
    }
}

// A line that holds a counted phrase shows as a 1 after that phrase's statistic and nowhere
// else: each phrase reaches the block through its counter.
TEST(StatisticsValues, EachCountedPhraseReachesItsStatistic) {
    const std::string none = statisticsBlock(DailyCounters{});
    for (const CountedPhrase& counted : countedPhrases) {
        SCOPED_TRACE(counted.phrase);
        DailyCounters counters;
        countEvents(std::string("   ") + std::string(counted.phrase), counters);
        const std::string block = statisticsBlock(counters);
        const std::string_view label = counterRows[static_cast<std::size_t>(counted.counter)].label;
        const std::string shown = std::string(label.substr(label.find_first_not_of(' '))) + " 1 ";
        EXPECT_EQ(occurrences(block, shown), 1U);
        EXPECT_EQ(occurrences(block, " 1 "), 1U);
        EXPECT_EQ(occurrences(none, shown), 0U);
    }
}

}  // namespace
}  // namespace daytally
