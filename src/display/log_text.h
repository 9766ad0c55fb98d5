#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace daytally {

// A byte of text cut from the activity log as the display file shows it: an "@" is written
// as "?", so that a caller who logs on as "@CLS@@PAUSE@" cannot clear and pause the screen of
// everyone who reads the bulletin, and so is every control byte (below 32, and 127), so that
// an ESC sequence in a name cannot reset, clear or set blinking the reader's ANSI terminal.
inline char shownFromLog(char byte) {
    const auto c = static_cast<unsigned char>(byte);
    return c < 32 || c == 127 || c == '@' ? '?' : byte;
}

// The bytes of 16 that shownFromLog changes, each all ones: as one vector of the compiler's,
// which it takes in a few steps on any processor, in place of a branch per byte.
using ByteFlags = unsigned char __attribute__((vector_size(16)));
inline ByteFlags unshownInBlock(const unsigned char* block) {
    ByteFlags v;
    std::memcpy(&v, block, sizeof v);
    return reinterpret_cast<ByteFlags>((v < 32) | (v == 127) | (v == '@'));
}

// A text holds a byte that shownFromLog changes; asked of a call's two lines, so that the
// fields of the many calls that hold none are copied as they stand.
inline bool holdsUnshownBytes(std::string_view text) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (size < 16) {
        for (const char byte : text) {
            if (shownFromLog(byte) != byte) return true;
        }
        return false;
    }
    // In blocks of 16, the last one overlapping the one before; gathered with no branch per
    // block, as a line that holds one is rare, and looked at once.
    ByteFlags found = unshownInBlock(bytes + size - 16);
    for (std::size_t at = 0; at + 16 < size; at += 16)
        found |= unshownInBlock(bytes + at);
    std::uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// Done in place, on the bytes already copied.
inline void defuseDisplayCodes(char* begin, char* end) {
    for (char* at = begin; at != end; ++at)
        *at = shownFromLog(*at);
}

}  // namespace daytally
