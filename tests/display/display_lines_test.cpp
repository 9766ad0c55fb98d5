/*
 * Pins the text lines that surround the callers in the bulletin: centred lines, the statistics
 * heading, the head and the tail. Each test builds its own settings or counters, passes them
 * straight to the line functions and compares the result byte for byte, so no log or run is
 * involved. Two lengths matter throughout: the bytes of a line with its "@0F@" colour codes, and
 * the columns left once visibleText has taken those codes out. Box and shade characters are
 * written as code page 437 bytes.
 */
#include "display/display_lines.h"

#include <gtest/gtest.h>

#include "display_fixture.h"

namespace daytally {
namespace {

using testing::visibleText;

// A double rule over the full 79 columns, shared by the head and tail tests.
const std::string bar(79, '\xCD');

// The result must be 79 columns whatever the length of the input: short text is padded on both
// sides, long text loses its end.
TEST(CentreLine, Widths) {
    struct Case {
        std::size_t length;
        // `left` is the number of blanks in front and `kept` the number of characters that
        // survive; what remains up to 79 must be blanks.
        std::size_t left, kept;
    };
    // An odd blank goes to the left: 58 characters leave 21 blanks, 11 in front and 10 behind, and
    // 78 leave one, in front. With 85 characters there is nothing to pad and the last six are
    // dropped.
    const Case cases[] = {{77, 1, 77}, {78, 1, 78},  {79, 0, 79}, {85, 0, 79},
                          {0, 40, 0},  {58, 11, 58}, {1, 39, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text;
        // Running letters instead of one repeated character, so that text cut at the wrong end or
        // shifted by a column does not compare equal.
        for (std::size_t i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        // centreLine changes its argument in place, so the input is copied before the call.
        const std::string original = text;
        centreLine(text);
        // Fatal on purpose: the substr calls below throw if the line is shorter than the position
        // they start from.
        ASSERT_EQ(text.size(), 79u);
        EXPECT_EQ(text.substr(0, c.left), std::string(c.left, ' '));
        EXPECT_EQ(text.substr(c.left, c.kept), original.substr(0, c.kept));
        EXPECT_EQ(text.substr(c.left + c.kept), std::string(79 - c.left - c.kept, ' '));
    }
}

TEST(StatisticsHeading, EmptyDateAndFullDate) {
    // An empty date leaves the blanks on both sides of it standing, hence two after "For". The 31
    // characters are then centred with 24 blanks on each side.
    const std::string shortHeading =
        "\x11\xCD\xCD\xCD\xCD\xCD\xCD Statistics For  \xCD\xCD\xCD\xCD\xCD\xCD\x10";
    ASSERT_EQ(shortHeading.size(), 31u);
    EXPECT_EQ(statisticsHeading(""), std::string(24, ' ') + shortHeading + std::string(24, ' '));
    // The eight characters of the date take four blanks from each side: 20 + 39 + 20 is 79 again.
    const std::string fullHeading =
        "\x11\xCD\xCD\xCD\xCD\xCD\xCD Statistics For 12/21/92 \xCD\xCD\xCD\xCD\xCD\xCD\x10";
    ASSERT_EQ(fullHeading.size(), 39u);
    EXPECT_EQ(statisticsHeading("12/21/92"),
              std::string(20, ' ') + fullHeading + std::string(20, ' '));
}

// The date comes from the log: its "@" would start a display code of the BBS.
TEST(StatisticsHeading, AtSignsOfTheDateAreWrittenAsQuestionMarks) {
    const struct {
        std::string date, shown;
    } cases[] = {{"@PAUSE@@", "?PAUSE??"},
                 {"@CLS@", "?CLS?"},
                 {"12/21/9@", "12/21/9?"},
                 {"@", "?"},
                 {"?", "?"},
                 {"12/21/92", "12/21/92"}};
    // Comparing whole headings also proves that the replacement is one character for one, since a
    // changed length would move the centring. The heading carries no colour code of its own,
    // tailLines adds that, so no "@" may be found in it.
    for (const auto& c : cases) {
        EXPECT_EQ(statisticsHeading(c.date), statisticsHeading(c.shown)) << c.date;
        EXPECT_EQ(statisticsHeading(c.date).find('@'), std::string::npos) << c.date;
    }
}

TEST(HeadLines, ByteForByte) {
    Settings settings;
    // Already 45 columns wide, as normaliseSettings leaves a name. The uneven blanks, 4 and 16,
    // show that headLines takes the name as it stands and does not centre it again.
    settings.bbsName = std::string(4, ' ') + "THE LANTERNA EXCHANGE BBS" + std::string(16, ' ');
    settings.sysopName = "Sam Sysop";
    const auto lines = headLines(settings);
    // 77 columns, because a corner at each end completes the 79.
    const std::string rule(77, '\xC4');
    const std::string shade(15, '\xB0');
    EXPECT_EQ(lines[0], "@CLS@@1F@\xDA" + rule + "\xBF");
    // The frame adds up as 1 + 15 + 1 + 45 + 1 + 15 + 1 = 79, so a name of another width would
    // push the right border out of line.
    EXPECT_EQ(lines[1], "\xB3" + shade + " " + settings.bbsName + " " + shade + "\xB3");
    EXPECT_EQ(lines[2], "\xC0" + rule + "\xD9");
    EXPECT_EQ(lines[3],
              "@0F@" + std::string(29, ' ') + "Your SysOp: Sam Sysop" + std::string(29, ' '));
    EXPECT_EQ(lines[4], "@0E@" + std::string(14, ' ') +
                            "C = Carrier Drop   N = New User   X = Exceeded Time" +
                            std::string(14, ' '));
    EXPECT_EQ(lines[5], "@04@" + bar);
    EXPECT_EQ(lines[6],
              "@0E@Date     @0A@On    @0B@Caller              @09@From                  "
              "@0D@Off    @0F@Baud @0C@Info@04@ @0E@Mins@00@");
    EXPECT_EQ(lines[7], "@04@" + bar + "@0F@");
    // The row of column titles ends with "Mins" in column 78, one short of the others.
    const std::size_t widths[] = {79, 79, 79, 79, 79, 79, 78, 79};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string visible = visibleText(lines[i]);
        // visibleText leaves the clear-screen code in as five plain characters, which would make
        // this line count 84.
        if (i == 0) visible = visible.substr(5);  // @CLS@ shows nothing
        EXPECT_EQ(visible.size(), widths[i]) << i;
    }
}

// A name in colours of its own is centred by what it shows, and the title line gives the frame
// its colours back right after it.
TEST(HeadLines, NamesWithColourCodes) {
    Settings settings;
    // Shows 27 columns, which with 9 blanks on each side makes 45; the colour codes add eight
    // bytes that must not be counted.
    const std::string name = "@0E@The Lighthouse BBS @0B@- Node 2";
    settings.bbsName = std::string(9, ' ') + name + std::string(9, ' ');  // as normalised
    settings.sysopName = "@0B@Sam @0E@Sysop";
    const auto lines = headLines(settings);
    const std::string shade(15, '\xB0');
    // The extra "@1F@" comes before the blank and the shade, and appears because the name holds
    // codes: the plain name in the test above gets none.
    EXPECT_EQ(lines[1], "\xB3" + shade + " " + settings.bbsName + "@1F@ " + shade + "\xB3");
    EXPECT_EQ(visibleText(lines[1]).size(), 79u);
    EXPECT_EQ(visibleText(lines[1]).back(), '\xB3');
    // The text shows 21 columns, so 29 blanks stand on each side. Centred by its 29 bytes it would
    // get 25.
    EXPECT_EQ(lines[3], "@0F@" + std::string(29, ' ') + "Your SysOp: @0B@Sam @0E@Sysop" +
                            std::string(29, ' '));
    EXPECT_EQ(visibleText(lines[3]).size(), 79u);
}

TEST(HeadLines, LongSysopNameIsCut) {
    Settings settings;
    settings.bbsName = std::string(45, ' ');
    // "Your SysOp: " takes 12 columns, so 67 is the longest name that fits. Three more characters
    // are dropped from the end and the line stays the same.
    settings.sysopName = std::string(67, 'n');
    EXPECT_EQ(headLines(settings)[3], "@0F@Your SysOp: " + settings.sysopName);
    settings.sysopName += "xyz";
    EXPECT_EQ(headLines(settings)[3], "@0F@Your SysOp: " + std::string(67, 'n'));
}

// Counters that are not set here must show as 0, so the three set ones also prove that each value
// lands after its own label.
TEST(TailLines, ByteForByte) {
    DailyCounters counters;
    counters[Counter::callCount] = 12;
    counters[Counter::droppedCarriers] = 3;
    counters[Counter::localLogons] = 123;
    const auto lines = tailLines(counters, "12/21/92");
    EXPECT_EQ(lines[0], "@09@" + bar);
    EXPECT_EQ(lines[1], "@0C@" + statisticsHeading("12/21/92"));
    EXPECT_EQ(lines[2],
              "@0F@Number of Calls.:@0B@ 12    @0F@Dropped Carriers:@0B@ 3     "
              "@0F@Time Exceeded..........:@0B@ 0 ");
    EXPECT_EQ(lines[3],
              "@0E@TomCat Uploads..:@0C@ 0     @0E@TomCat Downloads:@0C@ 0     "
              "@0E@On-Line Messages Left..:@0C@ 0 ");
    EXPECT_EQ(lines[4],
              "@0B@Files Downloaded:@0A@ 0     @0B@Files Uploaded..:@0A@ 0     "
              "@0B@Compressed Files Viewed:@0A@ 0 ");
    EXPECT_EQ(lines[5],
              "@0D@Newsletter Read.:@0E@ 0     @0D@Bulletins Read..:@0E@ 0     "
              "@0D@Statistics Viewed......:@0D@ 0 ");
    EXPECT_EQ(lines[6],
              "@0F@Doors Entered...:@0B@ 0     @0F@SysOp Paged.....:@0B@ 0     "
              "@0F@New Users..............:@0B@ 0 ");
    EXPECT_EQ(lines[7],
              "@09@New Files Listed:@0C@ 0     @09@Birthdays Today.:@0C@ 0     "
              "@09@Fast Logins Allowed....:@0C@ 0 ");
    EXPECT_EQ(lines[8],
              "@0E@ 1200 Baud Calls:@0A@ 0     @0E@ 2400 Baud Calls:@0A@ 0     "
              "@0E@ 9600 Baud Calls.......:@0A@ 0 ");
    EXPECT_EQ(lines[9],
              "@0F@14400 Baud Calls:@0B@ 0     @0F@19200 Baud Calls:@0B@ 0     "
              "@0F@Local Logons...........:@0B@ 123");
    EXPECT_EQ(lines[10], "@0C@" + std::string(11, ' ') +
                             "The Daytally Stats Log   (C) 2026   -== Omber Software ==-" +
                             std::string(10, ' ') + "@00@");
    EXPECT_EQ(lines[11], "@0E@" + std::string(11, ' ') +
                             "A Tidewater Utility - Companion product for Lanterna/News!" +
                             std::string(10, ' ') + "@00@");
    EXPECT_EQ(lines[12], "@09@" + bar + "@00@");
    EXPECT_EQ(lines[13], "@PAUSE@");
    // A label of 17 columns, a value of 3 and 4 blanks make 24, twice; the third label has 24
    // columns and its value 3, which gives 75.
    for (std::size_t i = 2; i < 9; ++i)
        EXPECT_EQ(visibleText(lines[i]).size(), 75u) << i;
    EXPECT_EQ(visibleText(lines[9]).size(), 76u);  // a third column's long value grows the line
}

// A value of more than three characters takes its extra characters from the four blanks
// before the next label, keeping one: the labels stay in their columns up to 99,999.
TEST(TailLines, ValuesAreNeverCut) {
    struct Case {
        long long calls, drops, exceeded;
        std::string line;
    };
    // With 1234 the value text has five characters, two over, and two of the four blanks remain.
    // With 99999 one remains. With 100000 none would, so one is kept and the next label moves
    // right by a column.
    const Case cases[] = {
        {12, 3, 0,
         "@0F@Number of Calls.:@0B@ 12    @0F@Dropped Carriers:@0B@ 3     "
         "@0F@Time Exceeded..........:@0B@ 0 "},
        {120, 100, 101,
         "@0F@Number of Calls.:@0B@ 120   @0F@Dropped Carriers:@0B@ 100   "
         "@0F@Time Exceeded..........:@0B@ 101"},
        {1234, 99, 4567,
         "@0F@Number of Calls.:@0B@ 1234  @0F@Dropped Carriers:@0B@ 99    "
         "@0F@Time Exceeded..........:@0B@ 4567"},
        {99999, 99999, 99999,
         "@0F@Number of Calls.:@0B@ 99999 @0F@Dropped Carriers:@0B@ 99999 "
         "@0F@Time Exceeded..........:@0B@ 99999"},
        {100000, 1234567, 7,
         "@0F@Number of Calls.:@0B@ 100000 @0F@Dropped Carriers:@0B@ 1234567 "
         "@0F@Time Exceeded..........:@0B@ 7 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        DailyCounters counters;
        counters[Counter::callCount] = c.calls;
        counters[Counter::droppedCarriers] = c.drops;
        counters[Counter::timeExceeded] = c.exceeded;
        // Index 2 is the first statistics line, the one that holds these three counters.
        const std::string line = tailLines(counters, "12/21/92")[2];
        EXPECT_EQ(line, c.line);
        const std::string visible = visibleText(line);
        // The third value is not in the condition, since no label follows it to be moved.
        if (c.calls <= 99999 && c.drops <= 99999) {
            EXPECT_EQ(visible.find("Dropped Carriers:"), 24u);
            EXPECT_EQ(visible.find("Time Exceeded"), 48u);
        }
    }
}

}  // namespace
}  // namespace daytally
