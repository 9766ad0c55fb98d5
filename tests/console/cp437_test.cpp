#include "console/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace daytally {
namespace {

// A text in UTF-8 becomes code page 437 character by character: a character without a glyph of
// a printable byte becomes "?", the others their bytes; a text that is no UTF-8 keeps its bytes.
TEST(Cp437FromUtf8, ConvertsEachCharacter) {
    const struct {
        std::string text, converted;
    } cases[] = {
        {"Caf\xC3\xA9 BBS", "Caf\x82 BBS"},        // é -> 130
        {"\xE2\x96\x91\xE2\x95\x90", "\xB0\xCD"},  // ░ -> 176, ═ -> 205
        {"Stra\xC3\x9F"
         "e \xC3\xBC"
         "ber",
         "Stra\xE1"
         "e \x81"
         "ber"},               // ß, ü
        {"\xC2\xA0", "\xFF"},  // no-break space -> 255
        {"plain ASCII, @0E@ codes", "plain ASCII, @0E@ codes"},
        {"", ""},
        {"tab\there", "tab\there"},  // its own bytes below 128 stay
        // One character without a glyph, or with a glyph only of a control byte, is "?" alone.
        {"Zo\xC3\xAB \xC3\x98ster", "Zo\x89 ?ster"},  // ë -> 137, Ø has none
        {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\x82 ?"},    // € has none
        {"\xE2\x99\xA5 love", "? love"},              // ♥ is only byte 3's
        {"\xF0\x9F\x98\x80 \xC3\xA9", "? \x82"},      // an emoji
        // Kept as written: no valid UTF-8.
        {"Caf\x82 BBS", "Caf\x82 BBS"},    // already code page 437
        {"\xC3", "\xC3"},                  // cut short
        {"\xC3\xA9\xA9", "\xC3\xA9\xA9"},  // a stray continuation
        {"\xC0\xA9", "\xC0\xA9"},          // overlong
        {"\xED\xA0\x80", "\xED\xA0\x80"},  // a surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437FromUtf8(c.text), c.converted) << c.text;
    }
}

// Every printable byte's glyph, written in UTF-8, comes back as that byte: the glyph table is
// the one source of both ways.
TEST(Cp437FromUtf8, IsTheGlyphTableBackwards) {
    for (unsigned byte = 32; byte < 256; ++byte) {
        if (byte == 127) continue;
        const std::string text = glyphUtf8(static_cast<unsigned char>(byte));
        EXPECT_EQ(cp437FromUtf8(text), std::string(1, static_cast<char>(byte))) << byte;
    }
}

// The first character of a text in UTF-8 that is shown as "?", where there is one; none for a
// text that converts whole or that is no UTF-8 at all.
TEST(Cp437FromUtf8, NamesTheFirstCharacterWithoutAGlyph) {
    const struct {
        std::string text;
        std::optional<char32_t> missing;
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC", U'\u20AC'},        // € after é
        {"\xE2\x99\xA5 love \xE2\x98\x83", U'\u2665'},  // ♥ (only byte 3's) before ☃
        {"\xF0\x9F\x98\x80", U'\U0001F600'},            // an emoji
        {"Caf\xC3\xA9 BBS", std::nullopt},              // converts
        {"plain", std::nullopt},
        {"", std::nullopt},
        {"Caf\x82 \xE2\x82\xAC", std::nullopt},  // no valid UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstWithoutGlyph(c.text), c.missing) << c.text;
        // Such a character is what makes a "?".
        EXPECT_EQ(cp437FromUtf8(c.text).find(missingGlyph) != std::string::npos,
                  c.missing.has_value())
            << c.text;
    }
}

// One character typed or read, as the form and the configuration reading take it.
TEST(Cp437ByteOf, OneCharacterEachWay) {
    const struct {
        std::string text;
        std::optional<unsigned char> byte;
    } cases[] = {
        {"A", 'A'},
        {"\xC3\xA9", 130},               // é
        {"\xE2\x96\x91", 176},           // ░
        {"\xC3\x98", std::nullopt},      // Ø
        {"\xE2\x99\xA5", std::nullopt},  // ♥, a control byte's
    };
    for (const auto& c : cases) {
        const std::optional<char32_t> character = utf8Character(c.text);
        ASSERT_TRUE(character) << c.text;
        EXPECT_EQ(cp437ByteOf(*character), c.byte) << c.text;
    }
    for (const std::string text : {"", "ab", "\xC3", "\xE9", "\xC3\xA9x"})
        EXPECT_EQ(utf8Character(text), std::nullopt) << text;
}

}  // namespace
}  // namespace daytally
