#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The search behind the event counting. Each counted phrase is looked for only where three of
// its adjacent bytes (its anchor), chosen to be rare in a log, stand: a line is swept once for
// all the anchors, and only where one stands are phrases compared.
namespace daytally::phrase_search {

struct Anchor {
    std::array<char, 3> bytes;
    std::uint8_t bucket;  // anchors that the vector sweep finds together, two to a bucket
};

inline constexpr std::size_t bucketCount = 8;

// Two anchors share a bucket when their bytes mixed with each other's give little else that
// is common in a log or in English text.
inline constexpr std::array<Anchor, 15> anchors = {{
    {{'T', 'o', 'm'}, 0},
    {{'F', 'a', 's'}, 0},
    {{'U', 'P', 'L'}, 1},
    {{'P', 'a', 'g'}, 1},
    {{'w', 'n', 'l'}, 2},
    {{'l', 'e', 'f'}, 2},
    {{'w', 's', 'l'}, 3},
    {{'l', 'o', 'c'}, 3},
    {{'B', 'u', 'l'}, 4},
    {{'L', 'i', 's'}, 4},
    {{'V', 'i', 'e'}, 5},
    {{'R', ' ', '#'}, 5},
    {{'B', 'i', 'r'}, 6},
    {{'m', 'p', 'r'}, 6},
    {{' ', 'b', 'p'}, 7},
}};

// The phrases (bits by their index in countedPhrases) that the line holds with an anchor at
// `at` (0-based); `at + 2` lies inside the line.
std::uint32_t phrasesAt(std::string_view line, std::size_t at);

// A byte at a time, for any line.
std::uint32_t eventsInLinePlain(std::string_view line);

// 32 positions at a time where the processor can (AVX2), else as eventsInLineNarrow; 16 at a
// time where it can (SSSE3), else as eventsInLinePlain.
bool wideSearchAvailable();
bool narrowSearchAvailable();
std::uint32_t eventsInLineWide(std::string_view line);
std::uint32_t eventsInLineNarrow(std::string_view line);

}  // namespace daytally::phrase_search
