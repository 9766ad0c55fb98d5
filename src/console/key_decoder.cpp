#include "console/key_decoder.h"

#include <array>
#include <optional>

#include "console/key_source.h"

namespace daytally {

namespace {

constexpr char escape = '\x1b';

// The PC scan codes of an extended key, alone and with Shift, Ctrl or Alt held.
struct ScanCodes {
    int plain;
    int shift;
    int ctrl;
    int alt;
};

// Code 0 stands for every key the PC keyboard has no code for; the program refuses it.
constexpr int unknownCode = 0;
constexpr ScanCodes home{71, 71, 119, 151};
constexpr ScanCodes up{72, 72, 141, 152};
constexpr ScanCodes pageUp{73, 73, 132, 153};
constexpr ScanCodes left{75, 75, 115, 155};
constexpr ScanCodes centre{76, 76, 143, unknownCode};
constexpr ScanCodes right{77, 77, 116, 157};
constexpr ScanCodes end{79, 79, 117, 159};
constexpr ScanCodes down{80, 80, 145, 160};
constexpr ScanCodes pageDown{81, 81, 118, 161};
constexpr ScanCodes insert{82, 82, 146, 162};
constexpr ScanCodes del{83, 83, 147, 163};
constexpr ScanCodes unknown{unknownCode, unknownCode, unknownCode, unknownCode};

constexpr ScanCodes functionKey(int number) {
    if (number <= 10) return {58 + number, 83 + number, 93 + number, 103 + number};
    return {122 + number, 124 + number, 126 + number, 128 + number};
}

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4 (Meta 8 counts as Alt).
std::string withModifier(const ScanCodes& codes, int modifier) {
    const int bits = modifier > 1 ? modifier - 1 : 0;
    if (bits & (2 | 8)) return key::extended(codes.alt);
    if (bits & 4) return key::extended(codes.ctrl);
    if (bits & 1) return key::extended(codes.shift);
    return key::extended(codes.plain);
}

// The keys that end in a letter: ESC [ x, ESC O x, ESC [ 1 ; m x.
ScanCodes letterKey(char final) {
    switch (final) {
        case 'A':
            return up;
        case 'B':
            return down;
        case 'C':
            return right;
        case 'D':
            return left;
        case 'E':
            return centre;
        case 'F':
            return end;
        case 'H':
            return home;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return functionKey(final - 'P' + 1);
        default:
            return unknown;
    }
}

// The keys of the form ESC [ n ~ (and rxvt's ESC [ n ^, $, @).
ScanCodes numberedKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return home;
        case 2:
            return insert;
        case 3:
            return del;
        case 4:
        case 8:
            return end;
        case 5:
            return pageUp;
        case 6:
            return pageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return functionKey(number - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return functionKey(number - 11);
        case 23:
        case 24:
            return functionKey(number - 12);
        default:
            return unknown;
    }
}

bool isParameter(unsigned char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool isIntermediate(unsigned char c) {
    return c >= 0x20 && c <= 0x2F && c != '$';
}
// rxvt ends Shift+End and the like in '$', which is an intermediate byte elsewhere.
bool isFinal(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || c == '$';
}

// Up to two numbers separated by ';'; anything else (private markers, more numbers) is none.
std::optional<std::array<int, 2>> parameters(std::string_view text) {
    std::array<int, 2> numbers{1, 1};
    std::size_t index = 0;
    bool seen = false;
    int value = 0;
    for (const char c : text) {
        if (c == ';') {
            if (index == 1) return std::nullopt;
            numbers[index++] = seen ? value : 1;
            seen = false;
            value = 0;
        } else if (c >= '0' && c <= '9') {
            if (value < 1000) value = value * 10 + (c - '0');
            seen = true;
        } else {
            return std::nullopt;
        }
    }
    numbers[index] = seen ? value : 1;
    return numbers;
}

DecodedKey taken(std::size_t length, std::string text) {
    return {length, std::move(text)};
}

DecodedKey unknownKey(std::size_t length) {
    return taken(length, key::extended(unknownCode));
}

// The length of a UTF-8 character from its first byte.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// How many bytes from `start` make one character; 0 while it may still be arriving.
std::size_t characterLength(std::string_view bytes, std::size_t start, bool complete) {
    const std::size_t wanted = utf8Length(static_cast<unsigned char>(bytes[start]));
    std::size_t length = 1;
    while (length < wanted && start + length < bytes.size() &&
           (static_cast<unsigned char>(bytes[start + length]) & 0xC0) == 0x80) {
        ++length;
    }
    const bool cutOff = length < wanted && start + length == bytes.size();
    return cutOff && !complete ? 0 : length;
}

DecodedKey controlSequenceKey(std::string_view parameterText, char final, std::size_t length) {
    const auto numbers = parameters(parameterText);
    if (!numbers) return unknownKey(length);
    const int first = (*numbers)[0];
    const int modifier = (*numbers)[1];
    switch (final) {
        case '~':
            return taken(length, withModifier(numberedKey(first), modifier));
        case '^':
        case '@':
            return taken(length, withModifier(numberedKey(first), 5));
        case '$':
            return taken(length, withModifier(numberedKey(first), 2));
        case 'Z':
            return taken(length, key::extended(15));  // Shift+Tab
        case 'a':
        case 'b':
        case 'c':
        case 'd':  // rxvt's Shift+arrows
            return taken(length, withModifier(letterKey(final - 'a' + 'A'), 2));
        default:
            return taken(length, withModifier(letterKey(final), modifier));
    }
}

// ESC [ parameters intermediates final; the Linux console's F1-F5 are ESC [ [ A-E.
DecodedKey controlSequence(std::string_view bytes, bool complete) {
    if (bytes.size() > 2 && bytes[2] == '[') {
        if (bytes.size() == 3) return complete ? unknownKey(3) : DecodedKey{};
        const char letter = bytes[3];
        if (letter >= 'A' && letter <= 'E')
            return taken(4, key::extended(functionKey(letter - 'A' + 1).plain));
        return unknownKey(4);
    }
    std::size_t at = 2;
    while (at < bytes.size() && isParameter(static_cast<unsigned char>(bytes[at])))
        ++at;
    const std::size_t parametersEnd = at;
    while (at < bytes.size() && isIntermediate(static_cast<unsigned char>(bytes[at])))
        ++at;
    if (at == bytes.size()) return complete ? unknownKey(at) : DecodedKey{};
    if (!isFinal(static_cast<unsigned char>(bytes[at]))) return unknownKey(at);
    if (at != parametersEnd) return unknownKey(at + 1);
    return controlSequenceKey(bytes.substr(2, parametersEnd - 2), bytes[at], at + 1);
}

// ESC O final, with a modifier digit before it on some terminals; rxvt's Ctrl+arrows are
// ESC O a-d.
DecodedKey singleShift(std::string_view bytes, bool complete) {
    std::size_t at = 2;
    while (at < bytes.size() && isParameter(static_cast<unsigned char>(bytes[at])))
        ++at;
    if (at == bytes.size()) return complete ? unknownKey(at) : DecodedKey{};
    const char final = bytes[at];
    if (!isFinal(static_cast<unsigned char>(final))) return unknownKey(at);
    const auto numbers = parameters(bytes.substr(2, at - 2));
    if (!numbers) return unknownKey(at + 1);
    const int modifier = at > 2 ? (*numbers)[0] : 1;
    if (final >= 'a' && final <= 'd')
        return taken(at + 1, withModifier(letterKey(final - 'a' + 'A'), 5));
    return taken(at + 1, withModifier(letterKey(final), modifier));
}

// ESC ] (OSC), ESC P (DCS), ESC _ (APC) and ESC ^ (PM) open a string that a terminal sends of
// its own (a colour or title report, an answer to a query), up to BEL or ST (ESC \). It is no
// key: the whole string is taken and dropped, so that its payload is not typed into a field.
// Where it never ends, what has come of it is dropped once nothing more is coming.
bool opensControlString(char second) {
    return second == ']' || second == 'P' || second == '_' || second == '^';
}

DecodedKey controlString(std::string_view bytes, bool complete) {
    constexpr char bell = '\a';
    for (std::size_t at = 2; at < bytes.size(); ++at) {
        if (bytes[at] == bell) return taken(at + 1, "");
        if (bytes[at] != escape) continue;
        if (at + 1 == bytes.size()) return complete ? taken(bytes.size(), "") : DecodedKey{};
        // Any other escape ends a string cut off: what follows is a key of its own.
        return taken(bytes[at + 1] == '\\' ? at + 2 : at, "");
    }
    return complete ? taken(bytes.size(), "") : DecodedKey{};
}

DecodedKey escapeSequence(std::string_view bytes, bool complete) {
    if (bytes.size() == 1) return complete ? taken(1, key::escape) : DecodedKey{};
    const char second = bytes[1];
    if (second == '[') return controlSequence(bytes, complete);
    if (opensControlString(second)) return controlString(bytes, complete);
    if (second == 'O') return singleShift(bytes, complete);
    // Esc pressed twice is two Escs; Esc with another key (Alt+key) is no key of the PC.
    if (second == escape) return taken(1, key::escape);
    const std::size_t length = characterLength(bytes, 1, complete);
    return length == 0 ? DecodedKey{} : unknownKey(1 + length);
}

}  // namespace

DecodedKey decodeKey(std::string_view bytes, bool complete) {
    if (bytes.empty()) return {};
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == escape) return escapeSequence(bytes, complete);
    if (first == 127 || first == 8) return taken(1, key::backspace);
    if (first == 0) return taken(1, key::extended(3));  // Ctrl+@, as the PC gives it
    if (first < 0x80) return taken(1, std::string(1, static_cast<char>(first)));
    // A character beyond ASCII is one key, however many bytes it takes, its text those bytes:
    // the form's fields take what they may show or name.
    const std::size_t length = characterLength(bytes, 0, complete);
    if (length == 0) return {};
    return taken(length, std::string(bytes.substr(0, length)));
}

}  // namespace daytally
