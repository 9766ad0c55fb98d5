#include "common/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace daytally {
namespace {

std::string localDate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &local);
    return text;
}

// Asked again and again, the system clock gives the local date of the moment it is asked.
TEST(SystemClock, GivesTheLocalDateAsMonthDayYear) {
    const SystemClock clock;
    for (int i = 0; i < 1000; ++i) {
        const std::time_t before = std::time(nullptr);
        const std::string date = clock.today();
        const std::time_t after = std::time(nullptr);
        ASSERT_EQ(date.size(), 10u);
        EXPECT_TRUE(date == localDate(before) || date == localDate(after)) << date;
        EXPECT_EQ(date[2], '-');
        EXPECT_EQ(date[5], '-');
    }
}

}  // namespace
}  // namespace daytally
