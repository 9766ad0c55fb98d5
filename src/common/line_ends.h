#pragma once

#include <cstddef>
#include <cstdint>

// Where lines end in a run of bytes: bit i of ends[w] is set when bytes[64 w + i] is a CR or an
// LF, for `words` runs of 64 bytes from `bytes`. Each version gives the same bits; markLineEnds
// runs the best one the processor allows.
namespace daytally {

void markLineEnds(const char* bytes, std::uint64_t* ends, std::size_t words);

// Eight bytes at a time in a 64-bit integer, on any processor.
void markLineEndsPlain(const char* bytes, std::uint64_t* ends, std::size_t words);
// Only where processor().sse2.
void markLineEndsSse2(const char* bytes, std::uint64_t* ends, std::size_t words);
// Only where processor().avx2.
void markLineEndsAvx2(const char* bytes, std::uint64_t* ends, std::size_t words);
// Only where processor().neon.
void markLineEndsNeon(const char* bytes, std::uint64_t* ends, std::size_t words);

}  // namespace daytally
