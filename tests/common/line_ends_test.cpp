#include "common/line_ends.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/kernel_cases.h"

namespace daytally {
namespace {

using Marker = void (*)(const char*, std::uint64_t*, std::size_t);

std::vector<std::uint64_t> marked(Marker mark, std::string_view bytes) {
    std::vector<std::uint64_t> ends((bytes.size() + 63) / 64);
    mark(bytes.data(), ends.data(), ends.size());
    return ends;
}

// Bit i of word w for each CR and LF, and nothing else.
std::vector<std::uint64_t> expected(std::string_view bytes) {
    std::vector<std::uint64_t> ends((bytes.size() + 63) / 64);
    for (std::size_t i = 0; i < ends.size() * 64; ++i) {
        const char byte = bytes.data()[i];
        if (byte == '\r' || byte == '\n') ends[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    return ends;
}

// Every version the processor can run marks what the plain one marks, and so does the one
// chosen at each level; the plain one marks each CR and LF and nothing else.
TEST(LineEnds, EveryVersionMarksWhatThePlainOneMarks) {
    std::vector<Marker> versions;
    if (processorLevels().sse2) versions.push_back(markLineEndsSse2);
    if (processorLevels().avx2) versions.push_back(markLineEndsAvx2);
    if (processorLevels().neon) versions.push_back(markLineEndsNeon);
    for (const Processor& level : testing::levelsToTry()) {
        const testing::LevelInForce inForce(level);
        testing::forEveryCase("ab\t \x1B[0m", [&](std::string_view bytes, std::size_t offset) {
            const std::vector<std::uint64_t> plain = marked(markLineEndsPlain, bytes);
            ASSERT_EQ(plain, expected(bytes)) << "length " << bytes.size() << " offset " << offset;
            ASSERT_EQ(marked(markLineEnds, bytes), plain)
                << testing::nameOf(level) << " length " << bytes.size() << " offset " << offset;
            for (const Marker version : versions) {
                ASSERT_EQ(marked(version, bytes), plain)
                    << "length " << bytes.size() << " offset " << offset;
            }
        });
    }
}

// Every byte value at every place of a word, beside CRs and LFs: the eight-byte version
// carries nothing from one byte into the next.
TEST(LineEnds, ThePlainVersionTellsEveryByteValueApart) {
    for (int value = 0; value < 256; ++value) {
        for (std::size_t at = 0; at < 64; ++at) {
            for (const char beside : {'\r', '\n', '\x0C', '\x8D'}) {
                std::string bytes(64, beside);
                bytes[at] = static_cast<char>(value);
                ASSERT_EQ(marked(markLineEndsPlain, bytes), expected(bytes))
                    << value << " at " << at << " beside " << int(beside);
            }
        }
    }
}

}  // namespace
}  // namespace daytally
