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
    if (yearNumber < 1980 || yearNumber > 2079 || monthNumber < 0 || dayNumber < 0)
        return std::nullopt;
    const year_month_day date{year(yearNumber), month(static_cast<unsigned>(monthNumber)),
                              day(static_cast<unsigned>(dayNumber))};
    if (!date.ok()) return std::nullopt;
    return date;
}

}  // namespace

std::optional<AskedDay> parseDay(std::string_view text) {
    AskedDay asked{AskedDay::Kind::Date, {}, std::string(text)};
    if (text == "yesterday") asked.kind = AskedDay::Kind::Yesterday;
    if (text == "today") asked.kind = AskedDay::Kind::Today;
    if (asked.kind != AskedDay::Kind::Date) return asked;
    std::optional<year_month_day> date;
    if (text.size() == 8 && text[2] == '/' && text[5] == '/') {
        // Two-digit years as the log reads them: 80-99 the 1900s, the rest the 2000s.
        const int yy = digitsAt(text, 6, 2);
        date = realDay(yy < 0     ? -1
                       : yy >= 80 ? 1900 + yy
                                  : 2000 + yy,
                       digitsAt(text, 0, 2), digitsAt(text, 3, 2));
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
    const year_month_day today{year(digitsAt(date, 6, 4)),
                               month(static_cast<unsigned>(digitsAt(date, 0, 2))),
                               day(static_cast<unsigned>(digitsAt(date, 3, 2)))};
    return systemDate(year_month_day{sys_days(today) - days(1)});
}

}  // namespace daytally
