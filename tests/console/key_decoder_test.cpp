#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include "console/key_source.h"

namespace daytally {
namespace {

// One key as a terminal sends it, with the text decodeKey must give; the name only labels
// failures.
struct KeyCase {
    const char* name;
    // A std::string, because Ctrl+@ is a single zero byte, which a C string could not hold.
    std::string bytes;
    // One byte, or two of which the first is zero.
    std::string text;
};

// Stands for a sequence that is recognised as one but matches no known key, so that it is neither
// taken for Esc nor spilled as letters.
const std::string unknownKey = key::extended(0);

// Every form in which xterm, rxvt, tmux/screen and the Linux console send the keys the editor
// knows, and some it refuses.
const KeyCase keyCases[] = {
    {"Enter", "\r", key::enter},
    {"Esc", "\x1b", key::escape},
    {"Backspace as DEL", "\x7f", key::backspace},
    {"Backspace as Ctrl+H", "\b", key::backspace},
    {"blank", " ", " "},
    {"letter", "a", "a"},
    {"tilde", "~", "~"},
    {"Home, tmux and Linux console", "\x1b[1~", key::home},
    {"Home, xterm", "\x1b[H", key::home},
    {"Home, xterm keypad mode", "\x1bOH", key::home},
    {"Home, rxvt", "\x1b[7~", key::home},
    {"End, tmux and Linux console", "\x1b[4~", key::end},
    {"End, xterm", "\x1b[F", key::end},
    {"End, xterm keypad mode", "\x1bOF", key::end},
    {"End, rxvt", "\x1b[8~", key::end},
    {"Left", "\x1b[D", key::left},
    {"Left, keypad mode", "\x1bOD", key::left},
    {"Right", "\x1b[C", key::right},
    {"Right, keypad mode", "\x1bOC", key::right},
    {"Insert", "\x1b[2~", key::insert},
    {"Delete", "\x1b[3~", key::del},
    {"Ctrl+End, xterm and tmux", "\x1b[1;5F", key::ctrlEnd},
    {"Ctrl+End, screen", "\x1b[4;5~", key::ctrlEnd},
    {"Ctrl+End, rxvt", "\x1b[8^", key::ctrlEnd},
    {"Ctrl+End, old xterm", "\x1bO5F", key::ctrlEnd},
    {"Ctrl+Shift+End", "\x1b[1;6F", key::ctrlEnd},
    {"Shift+End", "\x1b[1;2F", key::end},
    {"Shift+End, rxvt", "\x1b[8$", key::end},
    {"Alt+End", "\x1b[1;3F", key::extended(159)},
    {"Ctrl+Home", "\x1b[1;5H", key::extended(119)},
    {"Ctrl+Left", "\x1b[1;5D", key::extended(115)},
    {"Ctrl+Left, rxvt", "\x1bOd", key::extended(115)},
    {"Shift+Left, rxvt", "\x1b[d", key::left},
    {"Up", "\x1b[A", key::extended(72)},
    {"Down", "\x1bOB", key::extended(80)},
    {"Page Up", "\x1b[5~", key::extended(73)},
    {"Page Down", "\x1b[6~", key::extended(81)},
    {"F1, xterm", "\x1bOP", key::extended(59)},
    {"F1, Linux console", "\x1b[[A", key::extended(59)},
    {"F5", "\x1b[15~", key::extended(63)},
    {"F10", "\x1b[21~", key::extended(68)},
    {"F12", "\x1b[24~", key::extended(134)},
    {"Shift+Tab", "\x1b[Z", key::extended(15)},
    {"unknown numbered key", "\x1b[99~", unknownKey},
    {"unknown final", "\x1b[1;5x", unknownKey},
    {"private parameters", "\x1b[?1;2c", unknownKey},
    {"sequence with an intermediate", "\x1b[1 q", unknownKey},
    {"Alt+letter", "\x1bx", unknownKey},
    {"Alt+non-ASCII", "\x1b\xc3\xa9", unknownKey},
    {"Ctrl+@", std::string(1, '\0'), key::extended(3)},
    {"other control character", "\x01", "\x01"},
    {"non-ASCII character", "\xc3\xa9", "\xc3\xa9"},
    {"three-byte character", "\xe2\x94\x82", "\xe2\x94\x82"},
    {"four-byte character", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    {"stray continuation byte", "\x80", "\x80"},
};

TEST(DecodeKey, TakesEveryFormOfEveryKeyWhole) {
    for (const auto& c : keyCases) {
        SCOPED_TRACE(c.name);
        // Complete input, since a lone Esc would otherwise wait for more.
        const DecodedKey decoded = decodeKey(c.bytes, true);
        EXPECT_EQ(decoded.text, c.text);
        // The length can exceed the text: a two-byte character gives only its first byte as text,
        // but both bytes are taken.
        EXPECT_EQ(decoded.length, c.bytes.size());
    }
}

TEST(DecodeKey, TakesOnlyTheFirstKeyOfSeveral) {
    for (const auto& c : keyCases) {
        SCOPED_TRACE(c.name);
        // Esc followed by a letter would be Alt+letter; a second Esc stays a key of its own.
        const DecodedKey decoded = decodeKey(c.bytes + "\x1b", false);
        EXPECT_EQ(decoded.text, c.text);
        // The added Esc must stay in the buffer. For the entry that is Esc itself, it is also what
        // settles the key without complete input.
        EXPECT_EQ(decoded.length, c.bytes.size());
    }
}

TEST(DecodeKey, WaitsWhileASequenceMayStillBeArriving) {
    for (const auto& c : keyCases) {
        const std::size_t cut = c.bytes.size() - 1;
        // One-byte entries have nothing left to cut, and plain ASCII never waits. The cast matters
        // where char is signed: 0xC3 would be negative, count as below 0x80 and be skipped.
        if (cut == 0 || (c.bytes[0] != '\x1b' && static_cast<unsigned char>(c.bytes[0]) < 0x80))
            continue;
        SCOPED_TRACE(c.name);
        const DecodedKey decoded = decodeKey(c.bytes.substr(0, cut), false);
        EXPECT_EQ(decoded.length, 0u);
        EXPECT_EQ(decoded.text, "");
    }
    // The loop skips the lone Esc, which may still be the start of a sequence.
    EXPECT_EQ(decodeKey("\x1b", false).length, 0u);
}

TEST(DecodeKey, ACutOffSequenceIsAnExtendedKeyNeverEsc) {
    for (const std::string bytes : {"\x1b[", "\x1bO", "\x1b[1;5", "\x1b[[", "\x1b[1", "\x1bO5"}) {
        SCOPED_TRACE(bytes.substr(1));
        const DecodedKey decoded = decodeKey(bytes, true);
        EXPECT_EQ(decoded.text, unknownKey);
        // All bytes go with the key; otherwise a rest such as "1;5" would come through as typed
        // characters.
        EXPECT_EQ(decoded.length, bytes.size());
    }
}

TEST(DecodeKey, EscTwiceIsTwoEscs) {
    // The second Esc settles the first even though more input may come, and length 1 leaves it in
    // the buffer.
    const DecodedKey first = decodeKey("\x1b\x1b", false);
    EXPECT_EQ(first.text, key::escape);
    EXPECT_EQ(first.length, 1u);
    EXPECT_EQ(decodeKey("\x1b\x1b[D", false).text, key::escape);
}

TEST(DecodeKey, AControlByteInsideASequenceEndsIt) {
    const DecodedKey decoded = decodeKey("\x1b[1\r", false);
    EXPECT_EQ(decoded.text, unknownKey);
    // Esc, "[" and "1" are taken; the carriage return stays and is then read as Enter.
    EXPECT_EQ(decoded.length, 3u);
    EXPECT_EQ(decodeKey("\r", false).text, key::enter);
}

// Fed any run of bytes, a byte at a time as a slow line delivers them, the decoder takes every
// byte exactly once and always gives a key text of a known shape.
TEST(DecodeKey, TakesEveryByteOfAnyInputOnce) {
    std::string all;
    for (const auto& c : keyCases)
        all += c.bytes;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    for (const bool complete : {false, true}) {
        std::string pending;
        std::size_t taken = 0;
        for (const char c : all) {
            pending += c;
            for (DecodedKey k = decodeKey(pending, complete); k.length > 0;
                 k = decodeKey(pending, complete)) {
                ASSERT_LE(k.length, pending.size());
                // One character (in UTF-8, all its bytes) or an extended key.
                ASSERT_TRUE(
                    k.text.size() == 1 || (k.text.size() == 2 && k.text[0] == '\0') ||
                    (static_cast<unsigned char>(k.text[0]) >= 0xC0 && k.text.size() == k.length));
                pending.erase(0, k.length);
                taken += k.length;
            }
        }
        while (!pending.empty()) {
            const DecodedKey k = decodeKey(pending, true);
            ASSERT_GT(k.length, 0u);
            pending.erase(0, k.length);
            taken += k.length;
        }
        EXPECT_EQ(taken, all.size());
    }
}

// A terminal's own strings (a colour report, a title, an answer to a query) are no keys: each
// is taken whole and dropped, and the key after it comes through as itself.
TEST(DecodeKey, DropsTheStringsATerminalSendsOfItsOwn) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\a"},
        {"OSC ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\"},
        {"DCS", "\x1bP1$r0m\x1b\\"},
        {"APC", "\x1b_Gi=1;OK\x1b\\"},
        {"PM", "\x1b^private\a"},
        {"empty OSC", "\x1b]\a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedKey whole = decodeKey(c.bytes + "a", false);
        EXPECT_EQ(whole.text, "");
        // The terminator belongs to the string: one byte for BEL, two for Esc and backslash.
        EXPECT_EQ(whole.length, c.bytes.size());
        EXPECT_EQ(decodeKey(c.bytes.substr(whole.length) + "a", false).text, "a");
        // Every shorter part waits for the rest, and is dropped whole once nothing more comes.
        for (std::size_t cut = 2; cut < c.bytes.size(); ++cut) {
            // Cuts start at 2 because Esc alone is a key. For a string ended by ST, the last cut
            // falls between its Esc and the backslash, and that Esc must still count as part of
            // the string.
            EXPECT_EQ(decodeKey(c.bytes.substr(0, cut), false).length, 0u) << cut;
            const DecodedKey rest = decodeKey(c.bytes.substr(0, cut), true);
            EXPECT_EQ(rest.text, "") << cut;
            EXPECT_EQ(rest.length, cut) << cut;
        }
    }
    // A string cut off by another sequence: that sequence is a key of its own.
    const DecodedKey cut = decodeKey("\x1b]11;rgb\x1b[D", false);
    EXPECT_EQ(cut.text, "");
    // Esc, "]" and the six characters of "11;rgb" make 8; the next Esc, followed by "[" instead of
    // a backslash, is left for the key.
    EXPECT_EQ(cut.length, 8u);
    EXPECT_EQ(decodeKey("\x1b[D", false).text, key::left);
}

TEST(DecodeKey, NothingIsNoKey) {
    // Even complete input gives length 0 when empty, which is what ends a loop that drains a
    // buffer.
    EXPECT_EQ(decodeKey("", true).length, 0u);
    EXPECT_EQ(decodeKey("", true).text, "");
}

}  // namespace
}  // namespace daytally
