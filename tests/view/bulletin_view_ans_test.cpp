// bulletin-view --ans: the picture as an ANSI art file with its SAUCE record.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "common/clock.h"
#include "view/bulletin_view.h"
#include "view/bulletin_view_sauce.h"

namespace daytally {
namespace {

// Binary mode keeps CR LF pairs, NULs and the byte 26 as they stand in the file, which matters
// because the tests compare whole files byte for byte. A file that cannot be opened gives an empty
// string, not an error, so a wrong name shows up as a failed comparison.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(DAYTALLY_SOURCE_DIR) + "/tests/display/fixtures/" + name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The file as bulletin-view --ans writes it on 23 December 2026.
std::string ansiArtOf(std::string_view bytes) {
    SauceInfo sauce = bulletinCredits(bytes);
    // The credits leave the date to the caller. A fixed clock fills it here, so that the record
    // inside a stored .ans file matches on whatever day the tests run.
    sauce.date = sauceDate(FixedClock{"12-23-2026"});
    return renderAnsiArt(playDisplayFile(bytes), sauce);
}

// The picture without the byte 26 and the record.
std::string body(std::string_view bytes) {
    const std::string art = renderAnsiArt(playDisplayFile(bytes), {});
    // Even an empty picture renders to the byte 26 and a whole record, so this subtraction cannot
    // go below zero.
    return art.substr(0, art.size() - 1 - sauceSize);
}

// The fields of a SAUCE record, read back as a viewer reads them.
struct Sauce {
    std::string id, version, title, author, group, date, font;
    // Numbers of one or two bytes are widened to int so that they compare with plain literals; the
    // file size takes four bytes in the record and needs all 32 bits.
    std::uint32_t fileSize = 0;
    int dataType = 0, fileType = 0, width = 0, lines = 0, info3 = 0, info4 = 0;
    int comments = 0, flags = 0;
};

// Reads a number stored lowest byte first, from views of up to four bytes. The bytes 50 00 (hex)
// give 80: the last byte makes 0, then 0 << 8 | 0x50 makes 80.
std::uint32_t little(std::string_view bytes) {
    std::uint32_t value = 0;
    // The index is tested before it is lowered, so the loop still handles byte 0 and then stops,
    // though the unsigned index can never be negative. The cast keeps bytes from 0x80 up from
    // being sign-extended over the higher bits.
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::string padTrimmed(std::string text, char pad) {
    // When the text is nothing but padding, the search gives npos, and npos + 1 wraps to 0, so
    // everything is erased. Padding at the front stays, so a title that was not trimmed on the
    // left would fail its test.
    text.erase(text.find_last_not_of(pad) + 1);
    return text;
}

// Takes the fields from fixed offsets that follow on without gaps: the title is 7 + 35 = 42, where
// the author starts, and the font is 106 + 22 = 128, the end. The view must hold the whole record,
// since the single bytes are indexed without a check.
Sauce parseSauce(std::string_view record) {
    const auto at = [&](std::size_t offset, std::size_t size) {
        return record.substr(offset, size);
    };
    const auto text = [&](std::size_t offset, std::size_t size) {
        return padTrimmed(std::string(at(offset, size)), ' ');
    };
    Sauce sauce;
    sauce.id = at(0, 5);
    sauce.version = at(5, 2);
    sauce.title = text(7, 35);
    sauce.author = text(42, 20);
    sauce.group = text(62, 20);
    // The id, version and date are taken untrimmed, so a short or padded value in one of them
    // would be seen by the comparison.
    sauce.date = at(82, 8);
    sauce.fileSize = little(at(90, 4));
    sauce.dataType = static_cast<unsigned char>(record[94]);
    sauce.fileType = static_cast<unsigned char>(record[95]);
    sauce.width = static_cast<int>(little(at(96, 2)));
    sauce.lines = static_cast<int>(little(at(98, 2)));
    sauce.info3 = static_cast<int>(little(at(100, 2)));
    sauce.info4 = static_cast<int>(little(at(102, 2)));
    sauce.comments = static_cast<unsigned char>(record[104]);
    sauce.flags = static_cast<unsigned char>(record[105]);
    // The font name is filled up with NULs, where title, author and group are filled up with
    // spaces.
    sauce.font = padTrimmed(std::string(at(106, 22)), '\0');
    return sauce;
}

int count(std::string_view text, std::string_view what) {
    int n = 0;
    // The search goes on one byte after each hit, so overlapping hits would count too; the line
    // ends counted here cannot overlap themselves.
    for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(BulletinViewAnsiArt, FilesRenderToTheExpectedAnsFiles) {
    for (const std::string name : {"callers", "every_code"}) {
        // The .ans file holds the picture, the byte 26 and the record, so this one comparison
        // covers all three.
        EXPECT_EQ(ansiArtOf(fixture(name + ".bbs")), fixture(name + ".ans")) << name;
    }
}

TEST(BulletinViewAnsiArt, TheLast128BytesAreASauceRecordOfTheBulletin) {
    const std::string art = ansiArtOf(fixture("callers.bbs"));
    // These are ASSERTs because the lines after them cut and index by the values checked: a
    // shorter result would make the offset below wrap around.
    ASSERT_GT(art.size(), sauceSize + 1);
    const std::string_view record = std::string_view(art).substr(art.size() - sauceSize);
    ASSERT_TRUE(record.starts_with("SAUCE00"));
    const Sauce sauce = parseSauce(record);
    EXPECT_EQ(sauce.title, "The Lighthouse BBS");
    EXPECT_EQ(sauce.author, "Dave Morgan");
    EXPECT_EQ(sauce.group, "");
    EXPECT_EQ(sauce.date, "20261223");
    // The size in the record counts the picture alone, without the byte 26 and the record. It must
    // be right before it serves as an index into the file below.
    ASSERT_EQ(sauce.fileSize, art.size() - sauceSize - 1);
    EXPECT_EQ(art[sauce.fileSize], '\x1a') << "the end-of-file byte stands before the record";
    EXPECT_EQ(art.find('\x1a'), sauce.fileSize) << "and nowhere before it";
    EXPECT_EQ(sauce.dataType, 1) << "character";
    EXPECT_EQ(sauce.fileType, 1) << "ANSi";
    EXPECT_EQ(sauce.width, 80);
    const std::string_view picture = std::string_view(art).substr(0, sauce.fileSize);
    EXPECT_EQ(sauce.lines, 36) << "8 head lines, 14 caller lines, 14 tail lines";
    EXPECT_EQ(count(picture, "\r\n"), sauce.lines);
    // Each CR LF also counts as an LF, so equal counts mean that no LF stands without its CR.
    EXPECT_EQ(count(picture, "\n"), sauce.lines) << "every line ends with CR LF";
    EXPECT_EQ(sauce.info3, 0);
    EXPECT_EQ(sauce.info4, 0);
    EXPECT_EQ(sauce.comments, 0);
    // 0x0b is 1 + 2 + 8: bit 0 for the iCE colours, 01 in bits 1 and 2 for the letter width, 01 in
    // bits 3 and 4 for the aspect.
    EXPECT_EQ(sauce.flags, 0x0b) << "iCE colours, 8-pixel letters, legacy aspect";
    EXPECT_EQ(sauce.font, "IBM VGA");
    // Looks at the raw bytes, since parsing has already trimmed the font. The name takes 7 of the
    // 22 bytes, which leaves 15.
    EXPECT_EQ(record.substr(106 + 7), std::string(15, '\0')) << "the font name is NUL-padded";
}

// The first hex digit is the background, the second the foreground, and ANSI swaps the bits for
// blue and red: @E1@ is background 14 = 8 + 6, so blink and 43, and foreground 1, so 34. Colours
// are written only when something is drawn in them, so a repeated code adds nothing and a lone
// @0A@ leaves the picture empty.
TEST(BulletinViewAnsiArt, ColourCodesBecomeAnsiArtColours) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"A", "\x1b[0;37;40mA\x1b[0m"},
        {"@0E@A", "\x1b[0;1;33;40mA\x1b[0m"},  // a bright foreground is bold
        {"@1F@A", "\x1b[0;1;37;44mA\x1b[0m"},
        {"@4F@C", "\x1b[0;1;37;41mC\x1b[0m"},
        {"@01@b@04@r@06@y@03@c", "\x1b[0;34;40mb\x1b[0;31;40mr\x1b[0;33;40my\x1b[0;36;40mc\x1b[0m"},
        {"@08@g", "\x1b[0;1;30;40mg\x1b[0m"},
        {"@8F@w", "\x1b[0;1;5;37;40mw\x1b[0m"},  // a bright background is blink
        {"@E1@x", "\x1b[0;5;34;43mx\x1b[0m"},
        {"@0E@@0E@ab@0E@c", "\x1b[0;1;33;40mabc\x1b[0m"},
        {"@0A@", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(body(c.file), c.expected) << c.file;
    }
}

// Each line closes its colours before the CR LF and sets them again at its first glyph, so the
// blank line left by a pause carries none. The text with a NUL is given its length, 10 + 3 + 4 =
// 17, or it would end at the NUL. The literal with byte 26 is split because the b would otherwise
// be read as a further hex digit.
TEST(BulletinViewAnsiArt, BytesStayCp437LinesEndCrLfClearsHomeAndPausesGo) {
    const struct {
        std::string file;
        std::string expected;
    } cases[] = {
        {"\xb3\xc4\xb0\x10\x11\x82\xff", "\x1b[0;37;40m\xb3\xc4\xb0\x10\x11\x82\xff\x1b[0m"},
        {std::string("a\0b", 3), std::string("\x1b[0;37;40ma\0b\x1b[0m", 17)},
        {"@0E@a\r\nb\nc\rd",
         "\x1b[0;1;33;40ma\x1b[0m\r\n\x1b[0;1;33;40mb\x1b[0m\r\n"
         "\x1b[0;1;33;40mc\x1b[0m\r\n\x1b[0;1;33;40md\x1b[0m"},
        {"@CLS@a", "\x1b[0;37;40m\x1b[2J\x1b[1;1Ha\x1b[0m"},
        {"@1F@@CLS@", "\x1b[0;1;37;44m\x1b[2J\x1b[1;1H\x1b[0m"},
        {"@0E@a@PAUSE@b\r\n@PAUSE@\r\n", "\x1b[0;1;33;40mab\x1b[0m\r\n\r\n"},
        {"@XY@ @cls@", "\x1b[0;37;40m@XY@ @cls@\x1b[0m"},
        {std::string(81, 'x'),
         "\x1b[0;37;40m" + std::string(80, 'x') + "\x1b[0m\r\n" + "\x1b[0;37;40mx\x1b[0m"},
        {"a\x1a"
         "b",
         "\x1b[0;37;40ma\x1b[0m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(body(c.file), c.expected) << c.file;
    }
}

// A last line without a line end counts once something is drawn on it, but a colour code or pause
// alone does not start one. A row of 80 followed by CR LF is one line; an 81st glyph makes two.
TEST(BulletinViewAnsiArt, TheRecordCountsTheLinesOfThePicture) {
    const struct {
        std::string file;
        int lines;
    } cases[] = {
        {"", 0},
        {"a", 1},
        {"a\r\n", 1},
        {"a\r\nb", 2},
        {"\r\n\r\n", 2},
        {"@PAUSE@", 0},
        {std::string(81, 'x'), 2},
        {std::string(80, 'x') + "\r\n", 1},
        {"a@CLS@b", 1},
        {"@0E@\r\n@0F@", 1},
    };
    for (const auto& c : cases) {
        const std::string art = renderAnsiArt(playDisplayFile(c.file), {});
        // The record is a view into `art`, which therefore has a name here instead of being a
        // temporary.
        EXPECT_EQ(parseSauce(std::string_view(art).substr(art.size() - sauceSize)).lines, c.lines)
            << c.file;
    }
}

TEST(BulletinViewAnsiArt, TitleAndAuthorComeFromTheHeadOfTheBulletin) {
    const std::string frame = "\xb3" + std::string(15, '\xb0') + ' ';
    const std::string frameEnd = ' ' + std::string(15, '\xb0') + "\xb3";
    // At 45 letters this overruns the 35 bytes of the title field, so the expected title stops
    // after the C of "Could".
    const std::string name45 = "The Longest Name A Bulletin Board Could Carry";
    const struct {
        std::string line2, line4, title, author;
    } cases[] = {
        {frame + "     The Lighthouse BBS     " + frameEnd,
         "@0F@       Your SysOp: Dave Morgan       ", "The Lighthouse BBS", "Dave Morgan"},
        {frame + name45 + frameEnd, "@0F@Your SysOp: Alexandra Montgomery-Smythe",
         "The Longest Name A Bulletin Board C", "Alexandra Montgomery"},
        {frame + std::string(45, ' ') + frameEnd,
         "@0F@" + std::string(33, ' ') + "Your SysOp: ", "", ""},
        {"@1F@Not a framed title", "Your SysOp: Plain", "", "Plain"},
        {"\xb3 no shades \xb3", "@0E@C = Carrier Drop", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const std::string file =
            "@CLS@@1F@\xda\xbf\r\n" + c.line2 + "\r\n\xc0\xd9\r\n" + c.line4 + "\r\n@0E@legend\r\n";
        // The credits are read back from the finished record, so the field widths take part in
        // what is compared.
        const std::string art = renderAnsiArt(playDisplayFile(file), bulletinCredits(file));
        const Sauce sauce = parseSauce(std::string_view(art).substr(art.size() - sauceSize));
        EXPECT_EQ(sauce.title, c.title) << c.line2;
        EXPECT_EQ(sauce.author, c.author) << c.line4;
    }
    EXPECT_EQ(bulletinCredits("a\nb\nc\nYour SysOp: Lf Only\n").author, "Lf Only");
    EXPECT_EQ(bulletinCredits("a\r\nb\r\nc\x1aYour SysOp: Gone\r\n").author, "")
        << "nothing after the end-of-file byte";
}

TEST(BulletinViewAnsiArt, TheDateIsTodaysAsCcyymmdd) {
    EXPECT_EQ(sauceDate(FixedClock{"01-02-1994"}), "19940102");
    EXPECT_EQ(sauceDate(FixedClock{"12-31-2026"}), "20261231");
    const std::string art = renderAnsiArt({}, {"t", "a", "19940102"});
    // Only the first byte can differ between the two sides, so this checks that the byte 26 comes
    // first.
    EXPECT_EQ(art, "\x1a" + art.substr(1));
    EXPECT_EQ(parseSauce(std::string_view(art).substr(1)).date, "19940102");
    EXPECT_EQ(art.size(), 1 + sauceSize) << "an empty picture is the byte 26 and the record";
}

// bulletin-view --html: the page is titled with the BBS name, as UTF-8, else the file name.
TEST(BulletinViewPage, TheTitleIsTheBbsNameOfTheTitleLine) {
    struct Case {
        std::string line2;
        std::string title;
    };
    // The byte 0x82 is é in code page 437 and becomes C3 A9. The angle brackets come back
    // unescaped, as escaping is left to the HTML rendering. Without a frame, or with only blanks
    // inside it, the file name is used.
    const Case cases[] = {
        {"\xb3\xb0\xb0   The Lighthouse BBS   \xb0\xb0\xb3", "The Lighthouse BBS"},
        {"\xb3\xb0\xb0 Caf\x82 <Ten> \xb0\xb0\xb3", "Caf\xc3\xa9 <Ten>"},
        {"not a title line", "TODAY.BBS"},
        {"\xb3\xb0\xb0      \xb0\xb0\xb3", "TODAY.BBS"},
    };
    for (const auto& c : cases) {
        const std::string file = "@CLS@@1F@\xda\xbf\r\n" + c.line2 + "\r\n\xc0\xd9\r\n";
        EXPECT_EQ(pageTitle(file, "TODAY.BBS"), c.title) << c.line2;
    }
    EXPECT_EQ(pageTitle(fixture("callers.bbs"), "callers.bbs"), "The Lighthouse BBS");
    EXPECT_EQ(pageTitle("", "EMPTY.BBS"), "EMPTY.BBS");
}

}  // namespace
}  // namespace daytally
