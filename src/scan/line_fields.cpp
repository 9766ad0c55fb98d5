/*
 * Cuts single fields out of a log line, by fixed columns or by markers, without copying: the
 * returned views refer into the line, which must outlive them. Except for the time, the cuts go
 * through span, which makes a reversed cut empty, so the functions only have to keep their own
 * subtractions from wrapping below zero.
 */
#include "scan/line_fields.h"

#include <algorithm>

namespace daytally {

namespace {
constexpr auto npos = std::string_view::npos;

// Characters from 0-based `from` up to, not including, `to`; empty when `to` <= `from`.
std::string_view span(std::string_view line, std::size_t from, std::size_t to) {
    // substr throws when `from` lies past the end, so that is tested first; a `to` past the end is
    // merely clipped.
    if (from >= line.size() || to <= from) return {};
    return line.substr(from, to - from);
}
}  // namespace

std::string_view timeField(std::string_view line) {
    return line.substr(0, 5);
}

std::string_view eventText(std::string_view line) {
    return span(line, 6, line.size());
}

std::optional<std::string_view> timeLoggedText(std::string_view line) {
    if (line.find("Time Logged:") == npos) return std::nullopt;
    // In "Time Logged: 12 with", `from` is 12 and `with` is 16, which gives " 12", leading space
    // included.
    const std::size_t from = line.find("Logged:") + 7;
    const std::size_t with = line.find("with");
    if (with == npos) return std::string_view{};
    // The character directly before "with" is not part of it.
    return span(line, from, with == 0 ? 0 : with - 1);
}

std::optional<std::string_view> callerName(std::string_view line) {
    const std::size_t open = line.find('[');
    if (open == npos) return std::nullopt;
    return span(line, 6, open == 0 ? 0 : open - 1);
}

std::optional<std::string_view> newUserMarker(std::string_view line) {
    const std::size_t open = line.find('[');
    if (open == npos) return std::nullopt;
    return span(line, open + 1, open + 6);
}

std::optional<std::string_view> placeText(std::string_view line) {
    const std::size_t close = line.find(']');
    if (close == npos) return std::nullopt;
    const std::size_t from = close + 4;
    // In "12:34 Bob [x] - Rome on locally" the cut runs from 16 to 24 - 4 = 20, giving "Rome".
    if (const std::size_t locally = line.find("locally"); locally != npos) {
        return span(line, from, locally < 4 ? 0 : locally - 4);
    }
    if (const std::size_t at = line.find("at"); at != npos) return span(line, from, at);
    return std::nullopt;
}

std::optional<std::string_view> speedText(std::string_view line) {
    const std::size_t bps = line.find("bps");
    if (bps == npos) return std::nullopt;
    // A four-digit speed brings its leading space along: " 2400 ".
    const std::size_t from = bps < 6 ? 0 : bps - 6;
    return span(line, from, bps);
}

}  // namespace daytally
