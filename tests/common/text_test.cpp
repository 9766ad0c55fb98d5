/*
 * Checks the text helpers, which count columns from 1 and give 0 for a phrase that is not found.
 * The single search is held to tables of chosen cases and to std::string_view::find on seeded
 * random texts; the search for several phrases is then held to the single one, so its tests mean
 * something only while those pass. Illegal lengths and starts must throw RunError, while a start
 * beyond the end just gives an empty text. The remaining tests pin the exact bytes of
 * upper-casing, number format and centring.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/run_error.h"

namespace daytally {
namespace {

TEST(FindText, IsTheColumnOfTheFirstOccurrenceOrZero) {
    struct Case {
        std::string_view text, phrase;
        int column;
    } cases[] = {
        {"at the cat", "at", 1},
        {"the cat sat", "at", 6},
        {"Bulletins", "Bulletin", 1},
        {"bulletin", "Bulletin", 0},
        {"", "x", 0},
        {"abc", "abcd", 0},
        {"x\xB3y", "\xB3", 2},
        {"a cat", "at", 4},
        {"aaab", "ab", 3},
        {"at", "at", 1},
        {"logged", "", 1},
    };
    // An empty phrase counts as found at column 1, and a phrase longer than the text as not found.
    for (const auto& c : cases)
        EXPECT_EQ(findText(c.text, c.phrase), c.column) << c.text;
    // A phrase written into the program takes the inline search.
    EXPECT_EQ(findText("the cat sat", "at"), 6);
    EXPECT_EQ(findText("a cat", "at"), 4);
    // The tries at columns 1 and 2 fail on their second character; the search must not skip the
    // real start at 3.
    EXPECT_EQ(findText("aaab", "ab"), 3);
    EXPECT_EQ(findText("x[y", "["), 2);
    EXPECT_EQ(findText("Time Logged", "Time Logged:"), 0);
    EXPECT_EQ(findText("", "]"), 0);
}

// Against the standard search on texts of a small alphabet, where near misses abound.
TEST(FindText, AgreesWithTheStandardSearch) {
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(3);
    // Gives 0 to most characters, so the phrase may be empty; find then gives offset 0, which is
    // column 1.
    const auto text = [&random](std::size_t most) {
        std::string t(random() % (most + 1), ' ');
        for (char& c : t)
            c = "ab\xB3"[random() % 3];
        return t;
    };
    for (int n = 0; n < 20000; ++n) {
        const std::string haystack = text(40);
        const std::string needle = text(4);
        const std::size_t at = std::string_view(haystack).find(needle);
        // The standard search counts from 0 and has npos for a miss: offset 5 becomes column 6,
        // npos becomes 0.
        const int column = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
        ASSERT_EQ(findText(haystack, needle), column) << haystack << " / " << needle;
        // The same phrase once as a literal and once as a view, so that both ways of searching
        // must agree.
        ASSERT_EQ(findText(haystack, "ab\xB3"), findText(haystack, std::string_view("ab\xB3")));
    }
}

// Several phrases at once find what each found alone would, on texts of every length around the
// 16-byte steps of the search.
TEST(FindTexts, AgreeWithFindTextForEachPhrase) {
    std::mt19937 random(5);
    for (int n = 0; n < 20000; ++n) {
        std::string haystack(random() % 70, ' ');
        for (char& c : haystack)
            c = "ab@\xB3"[random() % 4];
        // Results stand in the order of the phrases. The long last one hardly ever turns up in
        // random text, so it mainly checks that a partial match is not reported.
        const auto found = findTexts<"ab", "@", "bba", "a\xB3", "abababababababababa">(haystack);
        ASSERT_EQ(found[0], findText(haystack, "ab")) << haystack;
        ASSERT_EQ(found[1], findText(haystack, "@")) << haystack;
        ASSERT_EQ(found[2], findText(haystack, "bba")) << haystack;
        ASSERT_EQ(found[3], findText(haystack, "a\xB3")) << haystack;
        ASSERT_EQ(found[4], findText(haystack, "abababababababababa")) << haystack;
    }
    EXPECT_EQ((findTexts<"at", "[">("")), (std::array<int, 2>{0, 0}));
    // The extra parentheses keep the commas between template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((findTexts<"Logged:", "with">("Time Logged: 5 with 2 left")),
              (std::array<int, 2>{6, 16}));
}

TEST(PhraseAt, NeedsTheWholePhraseAtTheColumn) {
    EXPECT_TRUE(phraseAt("12:00 READY", 7, "READY"));
    EXPECT_FALSE(phraseAt("12:00  READY", 7, "READY"));
    // Only four characters are left from column 7, so the comparison has to stop at the end of the
    // text.
    EXPECT_FALSE(phraseAt("12:00 READ", 7, "READY"));
    EXPECT_TRUE(phraseAt("12:00 *", 7, "*"));
    EXPECT_FALSE(phraseAt("12:00 ", 7, "*"));
}

TEST(CutText, GivesAtMostTheLengthAndNothingBeyondTheEnd) {
    EXPECT_EQ(cutText("abcdef", 2, 3), "bcd");
    EXPECT_EQ(cutText("abcdef", 5, 10), "ef");
    // Column 7 is just past the six characters: empty, not an error.
    EXPECT_EQ(cutText("abcdef", 7, 1), "");
    EXPECT_EQ(cutText("abcdef", 99, 0), "");
    EXPECT_EQ(cutText("abc", 1, 0), "");
}

TEST(CutText, IllegalArgumentsAreErrorFive) {
    // The first pair is spelled out so that the list's element type can be deduced; the others
    // convert to it.
    for (const auto& [start, length] : {std::pair{0L, 1L}, {-3L, 1L}, {1L, -1L}}) {
        try {
            (void)cutText("abc", start, length);
            ADD_FAILURE() << start << "," << length;
        } catch (const RunError& e) {
            EXPECT_EQ(e.code, 5);
        }
    }
    EXPECT_THROW((void)firstChars("abc", -1), RunError);
    EXPECT_THROW((void)lastChars("abc", -1), RunError);
}

TEST(FirstAndLastChars, GiveTheWholeTextWhenShorter) {
    EXPECT_EQ(firstChars("abcdef", 2), "ab");
    EXPECT_EQ(firstChars("ab", 5), "ab");
    EXPECT_EQ(lastChars("14:02 X 12/21/92", 8), "12/21/92");
    EXPECT_EQ(lastChars("1/2", 8), "1/2");
}

TEST(UpperCaseText, TurnsLettersAndTheCodePageCapitals) {
    EXPECT_EQ(upperCaseText("node1.cfg"), "NODE1.CFG");
    EXPECT_EQ(upperCaseText("\x81\x82\x84\x86\x87\x94\xA4"), "\x9A\x90\x8E\x8F\x80\x99\xA5");
    // Every other byte stays, including the capitals themselves and other accented letters.
    EXPECT_EQ(upperCaseText("\x9A\x83\x85\xE1{}@`~"), "\x9A\x83\x85\xE1{}@`~");
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Each byte gives exactly one byte, and the zero byte at the front does not end the text.
    EXPECT_EQ(upperCaseText(all).size(), 256u);
}

TEST(NumberText, IsABlankOrMinusAndTheDigits) {
    EXPECT_EQ(numberText(0), " 0");
    EXPECT_EQ(numberText(17), " 17");
    EXPECT_EQ(numberText(40000), " 40000");
    EXPECT_EQ(numberText(-5), "-5");
}

TEST(CentreText, PutsTheOddBlankOnTheLeftAndCutsLongTexts) {
    struct Case {
        std::size_t length, left, right;
    } cases[] = {{43, 1, 1}, {44, 1, 0}, {45, 0, 0}, {1, 22, 22}, {2, 22, 21}, {0, 45, 0}};
    for (const auto& c : cases) {
        const std::string expected =
            std::string(c.left, ' ') + std::string(c.length, 'x') + std::string(c.right, ' ');
        // With 2 characters 43 blanks remain, 22 left and 21 right. For the empty text only the
        // total of 45 can be seen.
        EXPECT_EQ(centreText(std::string(c.length, 'x'), 45), expected) << c.length;
    }
    EXPECT_EQ(centreText("0123456789" + std::string(40, 'y'), 45),
              "0123456789" + std::string(35, 'y'));
}

}  // namespace
}  // namespace daytally
