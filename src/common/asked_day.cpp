/*
 * Turns the text of an asked day into an AskedDay, and an AskedDay into a date MM-DD-YYYY.
 * parseDay settles a typed date at once, through realDate or realDay, but keeps the two words as a
 * kind, which dateOf turns into a date from the clock at each call. A typed date must exist in the
 * calendar to be accepted. systemDate gives the results one form, which dayBefore can read back.
 */
#include "common/asked_day.h"

#include <chrono>
#include <cstdio>

namespace daytally {

namespace {

using namespace std::chrono;

// The whole number of the digits at `from` (`count` of them), or -1 where one is no digit.
int digitsAt(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string systemDate(const year_month_day& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
    return text;
}

// A real date of the years a log's MM/DD/YY can show; nothing otherwise.
std::optional<year_month_day> realDay(int yearNumber, int monthNumber, int dayNumber) {
    // The -1 of digitsAt has to be caught here, before the casts to unsigned; a month or day of 0
    // passes and is refused by ok().
    if (yearNumber < 1980 || yearNumber > 2079 || monthNumber < 0 || dayNumber < 0)
        return std::nullopt;
    const year_month_day date{year(yearNumber), month(static_cast<unsigned>(monthNumber)),
                              day(static_cast<unsigned>(dayNumber))};
    if (!date.ok()) return std::nullopt;
    return date;
}

}  // namespace

std::optional<long> realDate(std::string_view field) {
    if (field.size() != 8 || field[2] != '/' || field[5] != '/') return std::nullopt;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    int parts[3];
    // The pairs start at 0, 3 and 6, so 03/01/28 gives 3, 1 and 28, and the year becomes 2028.
    for (int i = 0; i < 3; ++i) {
        const char tens = field[3 * i];
        const char ones = field[3 * i + 1];
        if (!digit(tens) || !digit(ones)) return std::nullopt;
        parts[i] = (tens - '0') * 10 + (ones - '0');
    }
    const int fullYear = parts[2] >= 80 ? 1900 + parts[2] : 2000 + parts[2];
    const year_month_day date{year(fullYear), month(static_cast<unsigned>(parts[0])),
                              day(static_cast<unsigned>(parts[1]))};
    if (!date.ok()) return std::nullopt;
    // parseDay turns this count back into a date, so it has to stay counted from the epoch of
    // sys_days.
    return sys_days(date).time_since_epoch().count();
}

std::optional<AskedDay> parseDay(std::string_view text) {
    AskedDay asked{AskedDay::Kind::Date, {}, std::string(text)};
    if (text == "yesterday") asked.kind = AskedDay::Kind::Yesterday;
    if (text == "today") asked.kind = AskedDay::Kind::Today;
    // The words leave `date` empty, as the day they mean depends on when dateOf asks the clock.
    if (asked.kind != AskedDay::Kind::Date) return asked;
    std::optional<year_month_day> date;
    if (const auto number = realDate(text)) {
        // The log's own form, read as its dates are.
        date = year_month_day{sys_days{days{*number}}};
    } else if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        date = realDay(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    }
    if (!date) return std::nullopt;
    asked.date = systemDate(*date);
    return asked;
}

std::string dateOf(const AskedDay& day, const Clock& clock) {
    switch (day.kind) {
        case AskedDay::Kind::Yesterday:
            return dayBefore(clock.today());
        case AskedDay::Kind::Today:
            return clock.today();
        case AskedDay::Kind::Date:
            break;
    }
    return day.date;
}

std::string dayBefore(std::string_view date) {
    if (date.size() < 10) return std::string(date);  // no date to count back from
    // Month at 0, day at 3, year at 6: the layout systemDate writes.
    const year_month_day today{year(digitsAt(date, 6, 4)),
                               month(static_cast<unsigned>(digitsAt(date, 0, 2))),
                               day(static_cast<unsigned>(digitsAt(date, 3, 2)))};
    // sys_days is a plain count of days, so the step back crosses months and years without a case
    // of its own.
    return systemDate(year_month_day{sys_days(today) - days(1)});
}

}  // namespace daytally
