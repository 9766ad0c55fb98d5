/*
 * Tests how a day typed by the user is read and turned into a calendar date. The first test covers
 * the reading alone, with no clock; the second covers the step to the day before; the third joins
 * both under a fixed clock. Dates are expected as MM-DD-YYYY, whichever form was typed.
 */
#include "common/asked_day.h"

#include <gtest/gtest.h>

#include "common/clock.h"

namespace daytally {
namespace {

TEST(AskedDay, TheFormsOfADay) {
    using Kind = AskedDay::Kind;
    // The first two rows expect an empty date, since those words get one from the clock later.
    // Two-digit years turn over between 79 and 80: "79" is 2079 and "80" is 1980. Where `day` is
    // false, the kind and date in the row are fillers that are not compared.
    const struct {
        std::string_view text;
        bool day;
        Kind kind;
        std::string date;
    } cases[] = {
        {"yesterday", true, Kind::Yesterday, ""},
        {"today", true, Kind::Today, ""},
        {"12/21/92", true, Kind::Date, "12-21-1992"},
        {"01/03/27", true, Kind::Date, "01-03-2027"},
        {"02/29/28", true, Kind::Date, "02-29-2028"},
        {"12/31/79", true, Kind::Date, "12-31-2079"},
        {"01/01/80", true, Kind::Date, "01-01-1980"},
        {"2027-01-03", true, Kind::Date, "01-03-2027"},
        {"2000-02-29", true, Kind::Date, "02-29-2000"},
        {"1980-01-01", true, Kind::Date, "01-01-1980"},
        {"2079-12-31", true, Kind::Date, "12-31-2079"},
        // The log's two-digit years show no other years.
        {"1979-12-31", false, Kind::Date, ""},
        {"2080-01-01", false, Kind::Date, ""},
        {"02/29/27", false, Kind::Date, ""},
        {"2027-02-29", false, Kind::Date, ""},
        {"13/01/27", false, Kind::Date, ""},
        {"00/10/27", false, Kind::Date, ""},
        {"04/31/27", false, Kind::Date, ""},
        {"1/3/27", false, Kind::Date, ""},
        {"01-03-27", false, Kind::Date, ""},
        {"01/03/2027", false, Kind::Date, ""},
        {"2027/01/03", false, Kind::Date, ""},
        {"2027-1-3", false, Kind::Date, ""},
        {"01/03/27 ", false, Kind::Date, ""},
        {"0a/03/27", false, Kind::Date, ""},
        {"Yesterday", false, Kind::Date, ""},
        {"TODAY", false, Kind::Date, ""},
        {"tomorrow", false, Kind::Date, ""},
        {"", false, Kind::Date, ""},
    };
    for (const auto& c : cases) {
        // Names the typed text in a failure message, as the checks below do not show which row
        // they belong to.
        SCOPED_TRACE(c.text);
        const auto day = parseDay(c.text);
        // A mismatch here ends the whole test, so the rows after it are not run.
        ASSERT_EQ(day.has_value(), c.day);
        if (!day) continue;
        EXPECT_EQ(day->kind, c.kind);
        EXPECT_EQ(day->date, c.date);
        // The text is kept as typed, beside the date worked out from it.
        EXPECT_EQ(day->written, c.text);
    }
}

// The day before by the calendar: across months, years and leap days.
TEST(AskedDay, TheDayBefore) {
    // 2000 is a leap year because 400 divides it, while 2100 is not, so March 1 goes back to the
    // 29th in one and to the 28th in the other.
    const struct {
        std::string_view date, before;
    } cases[] = {
        {"12-21-1992", "12-20-1992"}, {"01-01-2027", "12-31-2026"}, {"03-01-2028", "02-29-2028"},
        {"03-01-2027", "02-28-2027"}, {"03-01-2000", "02-29-2000"}, {"03-01-2100", "02-28-2100"},
        {"05-01-2026", "04-30-2026"}, {"02-29-2028", "02-28-2028"}, {"01-01-2000", "12-31-1999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayBefore(c.date), c.before) << c.date;
}

TEST(AskedDay, TheDateOfEachKindByTheClock) {
    // New Year's Day makes "yesterday" cross a day, a month and a year at once.
    const FixedClock clock("01-01-2027");
    // The optional is read without a check, so these texts must be ones that parseDay accepts.
    EXPECT_EQ(dateOf(*parseDay("yesterday"), clock), "12-31-2026");
    EXPECT_EQ(dateOf(*parseDay("today"), clock), "01-01-2027");
    // Both written forms of one date must agree, and the clock's own date must not show in them.
    EXPECT_EQ(dateOf(*parseDay("06/15/26"), clock), "06-15-2026");
    EXPECT_EQ(dateOf(*parseDay("2026-06-15"), clock), "06-15-2026");
}

}  // namespace
}  // namespace daytally
