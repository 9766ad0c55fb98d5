#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"

namespace daytally {

// The day a run was asked to make the bulletin of (--day), as typed and as it stands.
struct AskedDay {
    enum class Kind { Yesterday, Today, Date };
    Kind kind = Kind::Today;
    std::string date{};     // MM-DD-YYYY, for a date given as such
    std::string written{};  // as typed, for the words of the check and of a failure
};

// The day a real date MM/DD/YY stands for (two digits, "/", two digits, "/", two digits; a
// month 01-12 and a day that month has; YY 80-99 in the 1900s, else the 2000s), counted in days
// from any fixed day; nothing for any other text.
std::optional<long> realDate(std::string_view dateField);

// "yesterday", "today", MM/DD/YY (the log's own form) or YYYY-MM-DD of a real date the log's
// two-digit years can show (1980 to 2079); nothing for any other text.
std::optional<AskedDay> parseDay(std::string_view text);

// The forms parseDay takes, for the words of a failure.
inline constexpr std::string_view dayForms = "yesterday, today, MM/DD/YY or YYYY-MM-DD";

// The day's date as MM-DD-YYYY, by `clock` where it is told from today.
std::string dateOf(const AskedDay& day, const Clock& clock);

// The date MM-DD-YYYY a day before `date`, by the calendar: 01-01-2027 gives 12-31-2026 and
// 03-01-2028 gives 02-29-2028.
std::string dayBefore(std::string_view date);

}  // namespace daytally
