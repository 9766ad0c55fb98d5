/*
 * Compares the request's exact line breaks for a table of terminal sizes, then checks each
 * returned line against the width.
 */
#include "console/size_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace daytally {
namespace {

// The request fits the terminal it is shown on, its size included, broken between words.
TEST(SizeRequest, FitsTheTerminalItIsShownOn) {
    // The whole sentence is 51 characters at 51x20, so 51 columns hold it and 50 break it. At 5x9,
    // longer words are split and the text stops after nine rows.
    const struct {
        int columns, rows;
        std::vector<std::string> lines;
    } cases[] = {
        {60, 20, {"Please enlarge the terminal to 80x25 (it is 60x20)."}},
        {51, 20, {"Please enlarge the terminal to 80x25 (it is 51x20)."}},
        {50, 20, {"Please enlarge the terminal to 80x25 (it is", "50x20)."}},
        {40, 20, {"Please enlarge the terminal to 80x25 (it", "is 40x20)."}},
        {20, 10, {"Please enlarge the", "terminal to 80x25", "(it is 20x10)."}},
        {5, 9, {"Pleas", "e", "enlar", "ge", "the", "termi", "nal", "to", "80x25"}},
        {100, 24, {"Please enlarge the terminal to 80x25 (it is 100x24)."}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sizeRequestLines(c.columns, c.rows), c.lines) << c.columns << "x" << c.rows;
        // Catches a table entry that is itself too wide, which the comparison above would accept.
        for (const std::string& line : sizeRequestLines(c.columns, c.rows))
            EXPECT_LE(line.size(), static_cast<std::size_t>(c.columns)) << line;
    }
}

}  // namespace
}  // namespace daytally
