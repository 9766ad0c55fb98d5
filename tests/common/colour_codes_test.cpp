/*
 * Checks how colour codes, an "@", two hex digits and an "@", are left out when a text's width is
 * measured and when it is centred or cut.
 */
#include "common/colour_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text.h"

namespace daytally {
namespace {

// What merely resembles a code counts in full: "@0G@not hex" is 11 wide because G is no hex digit,
// and an unclosed "@0E" is 3. In "@@0E@@" the outer signs are plain characters around a code,
// which leaves 2.
TEST(ColourCodes, TakeNoColumn) {
    const struct {
        std::string_view text;
        std::size_t width;
        bool coloured;
    } cases[] = {
        {"", 0, false},
        {"The Board", 9, false},
        {"@0E@The Board", 9, true},
        {"@0E@The Lighthouse BBS @0B@- Node 2", 27, true},
        {"@0e@lower", 5, true},
        {"@0G@not hex", 11, false},
        {"@CLS@", 5, false},
        {"@0E", 3, false},
        {"@@0E@@", 2, true},
        {"a@1F@@1F@b", 2, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visibleWidth(c.text), c.width) << c.text;
        EXPECT_EQ(holdsColourCode(c.text), c.coloured) << c.text;
    }
}

// An odd blank goes to the left: 2 visible characters in 45 leave 43 blanks, 22 before and 21
// after. A code right after the 45th character stays when the text ends there, but goes when a
// further visible character has to be cut.
TEST(ColourCodes, CentredByTheirVisibleCharacters) {
    const std::string name = "@0E@The Lighthouse BBS @0B@- Node 2";  // 27 visible
    const std::string long45 = "@0E@" + std::string(44, 'a') + "@0B@bc";
    const struct {
        std::string text;
        std::size_t width;
        std::string centred;
    } cases[] = {
        {name, 45, std::string(9, ' ') + name + std::string(9, ' ')},
        {"@0E@ab", 45, std::string(22, ' ') + "@0E@ab" + std::string(21, ' ')},
        {"@0E@abc", 45, std::string(21, ' ') + "@0E@abc" + std::string(21, ' ')},
        // Cut after the 45th visible character: never inside a code, and no code after it.
        {long45, 45, "@0E@" + std::string(44, 'a') + "@0B@b"},
        {"@0E@" + std::string(45, 'a') + "@0B@", 45, "@0E@" + std::string(45, 'a') + "@0B@"},
        {"@0E@" + std::string(45, 'a') + "@0B@b", 45, "@0E@" + std::string(45, 'a')},
        {"@0E@" + std::string(50, 'a'), 45, "@0E@" + std::string(45, 'a')},
        {"@0E@Your SysOp", 79, std::string(35, ' ') + "@0E@Your SysOp" + std::string(34, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(centreVisible(c.text, c.width), c.centred);
        EXPECT_EQ(visibleWidth(centreVisible(c.text, c.width)), c.width);
    }
}

// Without a colour code, the bytes of a plain text's centring, whatever its length.
TEST(ColourCodes, PlainTextsAreCentredAsEver) {
    // The "@" signs stand 7 apart, at indexes 3, 10, 17 and so on, too far from each other to form
    // a code. Lengths up to 89 cover texts shorter and longer than both widths.
    for (std::size_t length = 0; length < 90; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += i % 7 == 3 ? '@' : static_cast<char>('a' + i % 26);
        EXPECT_EQ(centreVisible(text, 45), centreText(text, 45)) << text;
        EXPECT_EQ(centreVisible(text, 79), centreText(text, 79)) << text;
    }
}

}  // namespace
}  // namespace daytally
