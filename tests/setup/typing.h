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

inline Keys operator+(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The bytes shown on `row` from `column`, `count` wide.
inline std::string shown(const Screen& screen, int row, int column, std::size_t count) {
    return std::string(screen.rowBytes(row).substr(static_cast<std::size_t>(column - 1), count));
}

}  // namespace daytally::testing
