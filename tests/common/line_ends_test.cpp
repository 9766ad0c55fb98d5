#include "common/line_ends.h"

#include <gtest/gtest.h>

#include <cstdint>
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
// chosen for it (the line reader's tests choose at each level); the plain one marks each CR and
// LF and nothing else.
TEST(LineEnds, EveryVersionMarksWhatThePlainOneMarks) {
    const bool sse2 = processorLevels().sse2;
    testing::forEveryCase("ab\t \x1B[0m", [&](std::string_view bytes, std::size_t offset) {
        const std::vector<std::uint64_t> plain = marked(markLineEndsPlain, bytes);
        ASSERT_EQ(plain, expected(bytes)) << "length " << bytes.size() << " offset " << offset;
        ASSERT_EQ(marked(markLineEnds, bytes), plain)
            << "length " << bytes.size() << " offset " << offset;
        if (sse2) {
            ASSERT_EQ(marked(markLineEndsSse2, bytes), plain)
                << "length " << bytes.size() << " offset " << offset;
        }
    });
}

}  // namespace
}  // namespace daytally
