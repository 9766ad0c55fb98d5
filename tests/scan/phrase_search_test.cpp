#include "scan/phrase_search.h"

#include <gtest/gtest.h>

#include <string>

#include "scan/event_counting.h"
#include "support/kernel_cases.h"

namespace daytally {
namespace {

// Bit i for each counted phrase the line holds, by the standard search.
std::uint32_t phrasesIn(std::string_view line) {
    std::uint32_t found = 0;
    for (std::size_t i = 0; i < countedPhrases.size(); ++i) {
        if (line.find(countedPhrases[i].phrase) != std::string_view::npos) found |= 1U << i;
    }
    return found;
}

// Every counted phrase, so that phrases stand at every place of the cases and are cut by the
// case's end and by the bytes put into it.
std::string everyPhrase() {
    std::string filler;
    for (const CountedPhrase& row : countedPhrases)
        filler += std::string(row.phrase) + " ";
    return filler;
}

// Every version the processor can run finds what the plain one finds; the plain one finds what
// the standard search finds (tests of the event counting hold it to it further). The special
// bytes stand farther apart than the longest phrase. A case holds the same bytes at every
// offset, which it meets first at offset 0: the plain search is asked there.
TEST(PhraseSearch, EveryVersionFindsWhatThePlainOneFinds) {
    const bool avx2 = processorLevels().avx2;
    const std::string filler = everyPhrase();
    std::size_t withPhrases = 0;
    std::uint32_t plain = 0;
    testing::forEveryCase(
        filler,
        [&](std::string_view line, std::size_t offset) {
            if (offset == 0) {
                plain = phrase_search::eventsInLinePlain(line);
                if (plain != 0) ++withPhrases;
                ASSERT_EQ(plain, phrasesIn(line)) << "length " << line.size();
            }
            if (avx2) {
                ASSERT_EQ(phrase_search::eventsInLineWide(line), plain)
                    << "length " << line.size() << " offset " << offset;
            }
        },
        33);
    EXPECT_GT(withPhrases, 0U) << "no case holds a phrase";
}

TEST(PhraseSearch, TheVersionChosenAtEachLevelFindsWhatThePlainOneFinds) {
    const std::string filler = everyPhrase();
    for (const Processor& level : testing::levelsToTry()) {
        const testing::LevelInForce inForce(level);
        for (std::size_t length = 0; length <= testing::longestCase; ++length) {
            const std::string line = testing::caseBytes(filler, length, "\xB3", length % 7);
            ASSERT_EQ(eventsInLine(line), phrase_search::eventsInLinePlain(line))
                << testing::nameOf(level) << " length " << length;
        }
    }
}

}  // namespace
}  // namespace daytally
