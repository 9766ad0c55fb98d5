#pragma once

// Cases for the tests that hold each version of a fast kernel against its plain C++ twin: every
// processor level the machine has, and bytes of every length from every start offset with each
// byte that ends, cuts or marks a line at every place.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/processor.h"

namespace daytally::testing {

// Plain C++ (every level off), then each level up to what the processor has.
inline std::vector<Processor> levelsToTry() {
    std::vector<Processor> levels;
    for (const ProcessorLevel& level : processorLevelTable) {
        if (allowsLevel(processorLevels(), level.needs)) levels.push_back(level.needs);
    }
    std::reverse(levels.begin(), levels.end());
    return levels;
}

inline std::string nameOf(const Processor& level) {
    return std::string(levelName(level));
}

// Holds the kernels at `level` while it lives.
class LevelInForce {
 public:
    explicit LevelInForce(const Processor& level) : before_(limitProcessor(level)) {}
    ~LevelInForce() { limitProcessor(before_); }
    LevelInForce(const LevelInForce&) = delete;
    LevelInForce& operator=(const LevelInForce&) = delete;

 private:
    Processor before_;
};

inline constexpr std::size_t longestCase = 300;
inline constexpr std::size_t offsets = 64;
// Each of these stands at every place of a case over the cases of one length: at the places p
// with p % spacing == phase, for every phase.
inline constexpr std::array<std::string_view, 7> specials = {"\r",   "\n",   "\r\n", "\x1A",
                                                             "\x80", "\xB3", "\xFF"};
inline constexpr std::size_t spacing = 7;

// `length` bytes of `filler` over and over from its byte `phase`, with `special` at the places
// of `phase`.
inline std::string caseBytes(std::string_view filler, std::size_t length, std::string_view special,
                             std::size_t phase, std::size_t every = spacing) {
    std::string bytes(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = filler[(i + phase) % filler.size()];
    for (std::size_t at = phase; at < length; at += every)
        bytes.replace(at, std::min(special.size(), length - at), special.substr(0, length - at));
    return bytes;
}

// Calls check(bytes, offset) for every case, up to the first that fails: `bytes` stands at
// `offset` from a 64-byte boundary, and the bytes behind it (to the next 64-byte boundary and 64
// more) are filler, as a kernel that works in whole words reads them. A kernel that looks for
// texts longer than 7 bytes asks for the special bytes `every` bytes apart, so that its texts
// stand between them.
template <typename Check>
void forEveryCase(std::string_view filler, Check check, std::size_t every = spacing) {
    alignas(64) static char room[offsets + longestCase + 2 * 64];
    const std::string behind = caseBytes(filler, sizeof room, "", 0);
    for (std::size_t length = 0; length <= longestCase; ++length) {
        for (const std::string_view special : specials) {
            for (std::size_t phase = 0; phase < every; ++phase) {
                const std::string bytes = caseBytes(filler, length, special, phase, every);
                for (std::size_t offset = 0; offset < offsets; ++offset) {
                    std::copy(behind.begin(), behind.end(), room);
                    std::copy(bytes.begin(), bytes.end(), room + offset);
                    check(std::string_view(room + offset, length), offset);
                    if (::testing::Test::HasFatalFailure()) return;  // one case told is enough
                }
            }
        }
    }
}

}  // namespace daytally::testing
