#include "display/log_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/kernel_cases.h"

namespace daytally {
namespace {

TEST(LogText, ControlBytesAndAtSignsAreShownAsQuestionMarks) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool unshown = byte < 32 || byte == 127 || byte == '@';
        EXPECT_EQ(shownFromLog(c), unshown ? '?' : c) << byte;
    }
    std::string text = "A\x1B[2J@\x7F\xB0";
    defuseDisplayCodes(text.data(), text.data() + text.size());
    EXPECT_EQ(text, "A?[2J??\xB0");
}

// Every length and every place of a byte to defuse, around the blocks of 16 the test takes.
TEST(LogText, FindsABytesToDefuseAtEveryPlace) {
    for (std::size_t length = 0; length <= 80; ++length) {
        const std::string clean(length, 'x');
        EXPECT_FALSE(holdsUnshownBytes(clean)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            for (const char bad : {'\0', '\x1B', '\x1F', '\x7F', '@'}) {
                std::string text = clean;
                text[at] = bad;
                EXPECT_TRUE(holdsUnshownBytes(text)) << length << " " << at << " " << int(bad);
            }
            for (const char fine : {' ', '~', '\x80', '\xFF', '?'}) {
                std::string text = clean;
                text[at] = fine;
                EXPECT_FALSE(holdsUnshownBytes(text)) << length << " " << at << " " << int(fine);
            }
        }
    }
    // Only the bytes of the text count, not those after it.
    const std::string after = "xxxxxxxxxxxxxxxxxxxxxx@";
    EXPECT_FALSE(holdsUnshownBytes(std::string_view(after).substr(0, after.size() - 1)));
}

// Texts of every length 0-300 from every offset, with CR, LF, CR LF, byte 26 and bytes over 127
// at every place: the blocks of 16 tell what a byte at a time tells.
TEST(LogText, TellsTextsOfEveryLengthAtEveryOffsetAsAByteAtATimeDoes) {
    testing::forEveryCase("Hannibal, MO \xB3 Mark Twain~",
                          [](std::string_view text, std::size_t offset) {
                              bool unshown = false;
                              for (const char byte : text)
                                  unshown = unshown || shownFromLog(byte) != byte;
                              ASSERT_EQ(holdsUnshownBytes(text), unshown)
                                  << "length " << text.size() << " offset " << offset;
                          });
}

}  // namespace
}  // namespace daytally
