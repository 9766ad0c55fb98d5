/*
 * Wraps one sentence greedily: a word joins the current line while it fits, and rows beyond the
 * terminal's height are cut from the end.
 */
#include "console/size_request.h"

#include <algorithm>
#include <sstream>

namespace daytally {

std::vector<std::string> sizeRequestLines(int columns, int rows) {
    // At least 1: with a width of 0 the splitting loop below would erase nothing and never end.
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    std::istringstream words("Please enlarge the terminal to 80x25 (it is " +
                             std::to_string(columns) + "x" + std::to_string(rows) + ").");
    std::vector<std::string> lines;
    std::string line;
    for (std::string word; words >> word;) {
        if (!line.empty() && line.size() + 1 + word.size() <= width) {
            line += " " + word;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        // At width 4, "terminal" adds the row "term" and leaves "inal" as the line being built.
        for (; word.size() > width; word.erase(0, width))
            lines.push_back(word.substr(0, width));
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.size() > static_cast<std::size_t>(std::max(rows, 1)))
        lines.resize(static_cast<std::size_t>(std::max(rows, 1)));
    return lines;
}

}  // namespace daytally
