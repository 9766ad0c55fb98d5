#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The search behind the event counting. Each counted phrase is looked for only where a pair of
// its adjacent bytes, chosen to be rare in a log, stands: a line is swept once for all the
// pairs, and only at a hit are phrases compared.
namespace daytally::phrase_search {

// The anchor pairs, each once.
inline constexpr std::array<std::array<char, 2>, 15> anchorPairs = {{
    {'T', 'o'},
    {'U', 'P'},
    {'w', 'n'},
    {'N', 'e'},
    {'s', 'a'},
    {'B', 'u'},
    {'V', 'i'},
    {'P', 'a'},
    {' ', '#'},
    {'B', 'i'},
    {'C', 'o'},
    {'L', 'i'},
    {'F', 'a'},
    {'b', 'p'},
    {'o', 'c'},
}};

// One of the anchor pairs begins at `at` (0-based), which has a byte after it.
bool anchorPairAt(std::string_view line, std::size_t at);
// The phrases (bits by their index in countedPhrases) that the line holds with an anchor pair
// at `at`; none when no pair stands there.
std::uint32_t phrasesAt(std::string_view line, std::size_t at);

// The sweep 32 bytes at a time, where the processor can (wideSearchAvailable).
bool wideSearchAvailable();
std::uint32_t eventsInLineWide(std::string_view line);

}  // namespace daytally::phrase_search
