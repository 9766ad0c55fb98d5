/*
 * Checks how a display file's bytes are played into a list of steps and how those steps become
 * terminal text or an HTML page. Tests of the reading rules look at the steps through `visible`,
 * which leaves colours out; tests of the output compare exact escape sequences or parts of the
 * page. Whole-file cases compare with stored fixtures. The tests share no state and can run in any
 * order.
 */
#include "view/bulletin_view.h"

#include "console/cp437.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace daytally {
namespace {

// Read in binary, so that the mixed line ends and the byte 26 reach the player unchanged; a file
// that cannot be opened reads as empty.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(DAYTALLY_SOURCE_DIR) + "/tests/display/fixtures/" + name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Joining hides where the pauses fell, so tests that care about them look at the pieces
// themselves.
std::string joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const auto& piece : pieces)
        all += piece;
    return all;
}

std::string ansi(std::string_view bytes) {
    return joined(renderAnsi(playDisplayFile(bytes)));
}

// The glyphs as UTF-8 and the line ends as "\n": what the caller reads, without colours.
std::string visible(std::string_view bytes) {
    std::string text;
    // Steps of other kinds add nothing, so text from before a clear stays in the result, unlike on
    // the HTML page.
    for (const ViewStep& step : playDisplayFile(bytes)) {
        if (step.kind == ViewStep::Kind::Glyph) appendUtf8(text, step.glyph);
        if (step.kind == ViewStep::Kind::LineEnd) text += '\n';
    }
    return text;
}

TEST(BulletinView, EveryCodeFileRendersToTheExpectedAnsiText) {
    const auto pieces = renderAnsi(playDisplayFile(fixture("every_code.bbs")));
    EXPECT_EQ(pieces.size(), 3u) << "two pauses split the showing in three";
    EXPECT_EQ(joined(pieces), fixture("every_code.ansi"));
}

TEST(BulletinView, EveryCodeFileRendersToTheExpectedHtmlPage) {
    EXPECT_EQ(renderHtml(playDisplayFile(fixture("every_code.bbs")), "every_code.bbs"),
              fixture("every_code.html"));
}

// Bright colours use the 90s and 100s here, not bold and blink as in the art file: @0E@ is
// foreground 14 = 8 + 6, and PC colour 6 is ANSI 3, which gives 93. The hex digits may be in lower
// case, as @1e@ shows.
TEST(BulletinView, ColourCodesBecomeTerminalColoursInPcOrder) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"A", "\x1b[0;37;40mA\x1b[0m"},  // light grey on black until the first code
        {"@0E@A", "\x1b[0;93;40mA\x1b[0m"},
        {"@1F@A", "\x1b[0;97;44mA\x1b[0m"},
        {"@4F@C", "\x1b[0;97;41mC\x1b[0m"},
        {"@01@b@04@r@06@y@03@c", "\x1b[0;34;40mb\x1b[0;31;40mr\x1b[0;33;40my\x1b[0;36;40mc\x1b[0m"},
        {"@09@b@0C@r@0B@c@8F@w",
         "\x1b[0;94;40mb\x1b[0;91;40mr\x1b[0;96;40mc\x1b[0;97;100mw\x1b[0m"},
        {"@1e@a", "\x1b[0;93;44ma\x1b[0m"},
        {"@0E@@0E@ab@0E@c", "\x1b[0;93;40mabc\x1b[0m"},
        {"@0E@a\r\nb", "\x1b[0;93;40ma\x1b[0m\n\x1b[0;93;40mb\x1b[0m"},
        {"@0A@", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ansi(c.file), c.expected) << c.file;
    }
}

// An @ that opens no code is shown, and reading goes on right behind it, so "@@0A@x" still finds
// the colour code and shows "@x". Names count only in capitals, and a code cannot run across a
// line end.
TEST(BulletinView, UnknownCodesAreShownAsText) {
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {
        {"@XY@", "@XY@"},     {"@0G@", "@0G@"},       {"@1@", "@1@"},         {"@@0A@x", "@x"},
        {"a@b", "a@b"},       {"@cls@", "@cls@"},     {"@Pause@", "@Pause@"}, {"@CLS", "@CLS"},
        {"@0E", "@0E"},       {"@BEEP@x", "@BEEP@x"}, {"me@0E@x", "mex"},     {"@", "@"},
        {"@PAUSE", "@PAUSE"}, {"@0E\r\n@", "@0E\n@"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visible(c.file), c.shown) << c.file;
    }
}

TEST(BulletinView, Cp437BytesBecomeTheirGlyphs) {
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {
        {"\xb3\xc4\xda\xbf\xc0\xd9", "│─┌┐└┘"}, {"\xcd\xb0\xdb", "═░█"}, {"\x11\x10", "◄►"},
        {"\x82\x81\xe1\x9c", "éüß£"},           {"\x01\x07\x7f", "☺•⌂"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visible(c.file), c.shown) << c.file;
    }
    // The explicit length keeps the NUL in the text; it is shown as a blank, while 0xFF becomes
    // the no-break space.
    EXPECT_EQ(visible(std::string("a\0b", 3)), "a b");
    EXPECT_EQ(visible("\xff"), "\u00a0");
}

// Only CR followed by LF counts as one line end; LF followed by CR makes two, hence the empty line
// in the last case.
TEST(BulletinView, LinesEndAtCrLfCrOrLfAndTheFileAtByte26) {
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\nb"},
        {"a\nb", "a\nb"},
        {"a\r\n\r\nb", "a\n\nb"},
        {"a\x1a"
         "b\r\n",
         "a"},
        {"\r\n", "\n"},
        {"a\n\rb", "a\n\nb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visible(c.file), c.shown) << c.file;
    }
}

TEST(BulletinView, RowsWrapAfterEightyColumns) {
    const std::string eighty(80, 'x');
    EXPECT_EQ(visible(eighty + "y"), eighty + "\ny");
    // The row wraps when the next glyph comes, not when column 80 is filled, so a line end right
    // after a full row is not doubled.
    EXPECT_EQ(visible(eighty + "\r\ny"), eighty + "\ny") << "a full row takes no extra line";
    EXPECT_EQ(visible("@0E@" + std::string(79, 'x') + "@0F@y"), std::string(79, 'x') + "y")
        << "colour codes take no columns";
    // 75 and 10 glyphs would pass column 80 if the clear did not set the column back.
    EXPECT_EQ(visible(std::string(75, 'x') + "@CLS@" + std::string(10, 'z')),
              std::string(75, 'x') + std::string(10, 'z'))
        << "a clear starts again at the first column";
}

TEST(BulletinView, ClearWipesTheScreenInTheCurrentColours) {
    // The colours are written before the erase even when no glyph follows, since terminals
    // commonly fill the cleared screen with the background then in force.
    EXPECT_EQ(ansi("@CLS@a"), "\x1b[0;37;40m\x1b[2J\x1b[Ha\x1b[0m");
    EXPECT_EQ(ansi("@1F@@CLS@"), "\x1b[0;97;44m\x1b[2J\x1b[H\x1b[0m");

    const std::string page = renderHtml(playDisplayFile("old\r\n@1F@@CLS@new"), "t");
    EXPECT_EQ(page.find("old"), std::string::npos);
    // The page keeps only what follows the last clear, and the screen takes the colours in force
    // at that clear: 1F gives f15 and b1.
    EXPECT_NE(page.find("<pre class=\"screen f15 b1\"><span class=\"f15 b1\">new</span>\n</pre>"),
              std::string::npos)
        << page;
}

TEST(BulletinView, PauseSplitsTheTerminalTextAndLeavesTheColoursSet) {
    const auto pieces = renderAnsi(playDisplayFile("@0E@a@PAUSE@b"));
    ASSERT_EQ(pieces.size(), 2u);
    // Each piece closes its own colours and the next sets them again, so whatever is printed
    // between the two keeps the terminal's normal look.
    EXPECT_EQ(pieces[0], "\x1b[0;93;40ma\x1b[0m");
    EXPECT_EQ(pieces[1], "\x1b[0;93;40mb\x1b[0m");
    // A pause always ends a piece, even with nothing before or after it, so there is one more
    // piece than there are pauses.
    EXPECT_EQ(renderAnsi(playDisplayFile("@PAUSE@")), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(renderAnsi(playDisplayFile("a")).size(), 1u);
}

TEST(BulletinView, HtmlPageUsesThePcPaletteAndEscapesText) {
    const std::string page = renderHtml(playDisplayFile("@1E@N@0F@<&>\"@PAUSE@"), "a<b>&c");
    EXPECT_NE(page.find("<title>a&lt;b&gt;&amp;c</title>"), std::string::npos);
    // The pause leaves no trace in the page, and the markup characters and the quote are escaped.
    EXPECT_NE(page.find("<span class=\"f14 b1\">N</span><span class=\"f15 b0\">&lt;&amp;&gt;"
                        "&quot;</span>\n</pre>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find(".b1 { background-color: #0000aa; }"), std::string::npos);
    EXPECT_NE(page.find(".f14 { color: #ffff55; }"), std::string::npos);
    // Colour 6 is the PC's brown, with its green at half strength, not a dark yellow of aaaa00.
    EXPECT_NE(page.find(".f6 { color: #aa5500; }"), std::string::npos);
    EXPECT_NE(page.find("width: 80ch"), std::string::npos);
    EXPECT_NE(page.find("<body class=\"f7 b0\">"), std::string::npos)
        << "a page never cleared shows the screen's start colours";
}

}  // namespace
}  // namespace daytally
