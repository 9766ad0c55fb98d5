/*
 * Checks how the leading words of a command line are read as options, and how bad ones are
 * reported. Both tests are tables of word lists that go through one helper, which builds an
 * argument array and calls readOptions. The first table expects an empty fault and compares the
 * parsed values; the second compares only the fault text.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace daytally {
namespace {

CommandOptions optionsOf(std::vector<std::string> words) {
    // The program name takes index 0, as in a real argv, so the tables list only what follows it.
    words.insert(words.begin(), "daytally");
    std::vector<const char*> argv;
    // The pointers borrow from the strings in words, so words must not change between this loop
    // and the call.
    for (const auto& word : words)
        argv.push_back(word.c_str());
    return readOptions(static_cast<int>(argv.size()), argv.data());
}

// Only --check, --day and --bulletin are options, and only before the names.
TEST(Options, TheWordsBeforeTheNames) {
    const struct {
        std::vector<std::string> words;
        bool check;
        std::string day;       // as written; empty for none
        std::string bulletin;  // "-" for none
        // Words taken up by options, without the program name: "--day today --check --bulletin B"
        // gives 2 + 1 + 2 = 5, while "--day=12/21/92" is one word.
        int skipped;
    } cases[] = {
        {{"NODE1.CFG"}, false, "", "-", 0},
        {{}, false, "", "-", 0},
        {{"--check", "NODE1.CFG"}, true, "", "-", 1},
        {{"--day", "yesterday", "NODE1.CFG"}, false, "yesterday", "-", 2},
        {{"--day=12/21/92", "NODE1.CFG"}, false, "12/21/92", "-", 1},
        {{"--bulletin", "Y.BBS", "NODE1.CFG", "NODE2.CFG"}, false, "", "Y.BBS", 2},
        {{"--bulletin=a b.bbs", "NODE1.CFG"}, false, "", "a b.bbs", 1},
        {{"--day", "today", "--check", "--bulletin", "B", "N"}, true, "today", "B", 5},
        // After the first name every word is a name; so is any other word that begins "--".
        {{"NODE1.CFG", "--check"}, false, "", "-", 0},
        {{"--daylight.cfg"}, false, "", "-", 0},
        {{"--bulletins", "x"}, false, "", "-", 0},
        {{"--my", "node.cfg"}, false, "", "-", 0},
        {{"--check", "--my", "node.cfg"}, true, "", "-", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "" : c.words.front());
        const CommandOptions options = optionsOf(c.words);
        EXPECT_EQ(options.fault, "");
        EXPECT_EQ(options.check, c.check);
        EXPECT_EQ(options.day ? options.day->written : "", c.day);
        EXPECT_EQ(options.bulletin.value_or("-"), c.bulletin);
        EXPECT_EQ(options.skipped, c.skipped);
    }
}

TEST(Options, WhatIsWrongWithThem) {
    const std::string forms = ": the day is written yesterday, today, MM/DD/YY or YYYY-MM-DD";
    const struct {
        std::vector<std::string> words;
        // A repeat is a fault even with the same value, or with one "--bulletin A" and one
        // "--bulletin=B".
        std::string fault;
    } cases[] = {
        {{"--day", "someday", "NODE1.CFG"}, "--day \"someday\"" + forms},
        {{"--day"}, "--day without a day" + forms},
        {{"--day=", "NODE1.CFG"}, "--day \"\"" + forms},
        {{"--day", "today", "--day", "today", "N"}, "--day is given twice"},
        {{"--bulletin"}, "--bulletin without a path: the bulletin's path follows it"},
        {{"--bulletin", "A", "--bulletin=B", "N"}, "--bulletin is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(optionsOf(c.words).fault, c.fault);
    }
}

}  // namespace
}  // namespace daytally
