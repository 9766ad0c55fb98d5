/*
 * Checks the steps from argv to a file name or switch: the arguments are joined into one tail, its
 * leading blanks go, and upper-casing is a separate step on the result.
 */
#include "driver/run_sequence.h"

#include <gtest/gtest.h>

#include "common/text.h"

namespace daytally {
namespace {

TEST(CommandArgument, DropsLeadingBlanksOnlyAndUpperCases) {
    // A trailing blank survives, so "/C " does not equal "/C"; a tail of blanks alone becomes
    // empty.
    struct Case {
        std::string tail, argument;
    } cases[] = {{"/c", "/C"},  {"  node1.cfg", "NODE1.CFG"}, {"/C ", "/C "}, {"", ""}, {"   ", ""},
                 {"a b", "A B"}};
    for (const auto& c : cases)
        EXPECT_EQ(upperCaseText(writtenArgument(c.tail)), c.argument) << c.tail;
}

// The argument as typed names the file; the upper-cased one is compared with "/C".
TEST(WrittenArgument, DropsLeadingBlanksOnly) {
    struct Case {
        std::string tail, argument;
    } cases[] = {{"/c", "/c"},
                 {"  node1.cfg", "node1.cfg"},
                 {"Node1.Cfg ", "Node1.Cfg "},
                 {"", ""},
                 {"   ", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(writtenArgument(c.tail), c.argument) << c.tail;
}

TEST(CommandTail, JoinsTheArgumentsWithSingleBlanks) {
    const char* argv[] = {"daytally", "/C ", "x"};
    // Two blanks: the argument's own trailing one, then the joining one.
    EXPECT_EQ(commandTail(3, argv), "/C  x");
    // A count of 1 covers just the program name, which is never part of the tail.
    EXPECT_EQ(commandTail(1, argv), "");
}

}  // namespace
}  // namespace daytally
