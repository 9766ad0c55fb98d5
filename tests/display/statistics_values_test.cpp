#include "display/statistics_values.h"

#include <gtest/gtest.h>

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
    for (std::size_t i = 0; i < statisticsColumns.size(); ++i) {
        counters[statisticsColumns[i].counter] = static_cast<long long>(10 + i);
    }
    const auto values = formatStatistics(counters);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].substr(1), std::to_string(10 + i));
        EXPECT_EQ(values[i][0], ' ');
    }
    for (std::size_t i = 0; i < statisticsColumns.size(); ++i) {
        for (std::size_t j = i + 1; j < statisticsColumns.size(); ++j)
            EXPECT_NE(statisticsColumns[i].counter, statisticsColumns[j].counter) << i << j;
    }

    EXPECT_EQ(statisticsColumns[0].label, "@0F@Number of Calls.:@0B@");
    EXPECT_EQ(statisticsColumns[0].counter, Counter::callCount);
    EXPECT_EQ(statisticsColumns[1].counter, Counter::droppedCarriers);
    EXPECT_EQ(statisticsColumns[2].counter, Counter::timeExceeded);
    EXPECT_EQ(statisticsColumns[14].label, "    @0F@New Users..............:@0B@");
    EXPECT_EQ(statisticsColumns[14].counter, Counter::newUsers);
    EXPECT_EQ(statisticsColumns[23].label, "    @0F@Local Logons...........:@0B@");
    EXPECT_EQ(statisticsColumns[23].counter, Counter::localLogons);
}

}  // namespace
}  // namespace daytally
