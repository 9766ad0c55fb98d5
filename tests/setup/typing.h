#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.h"
#include "console/screen.h"

namespace daytally::testing {

using Keys = std::vector<std::string>;

// One key per character, as a SysOp types the text.
inline Keys typing(std::string_view text) {
    Keys keys;
    for (const char c : text)
        keys.emplace_back(1, c);
    return keys;
}

// One key per character of a text in UTF-8, as a terminal in a UTF-8 locale sends them.
inline Keys typingUtf8(std::string_view text) {
    Keys keys;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        keys.emplace_back(text.substr(at, length));
        at += length;
    }
    return keys;
}

inline Keys operator+(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The bytes shown on `row` from `column`, `count` wide.
inline std::string shown(const Screen& screen, int row, int column, std::size_t count) {
    return std::string(screen.rowBytes(row).substr(static_cast<std::size_t>(column - 1), count));
}

}  // namespace daytally::testing
