#pragma once

// The small vector seam of the 16-byte kernels, included only by the files that hold them: 16
// bytes in one register and the few steps those kernels take, as SSSE3 on x86 and as Advanced
// SIMD (NEON) on arm64. A kernel written over it is written once for both. Every function of
// it, and every kernel that uses it, carries DAYTALLY_VECTOR16, which on x86 lets the compiler
// use SSSE3 there alone: such a kernel runs only where processor().ssse3.
//
// Where neither is there, DAYTALLY_HAS_VECTOR16 is 0 and the kernels keep to their plain twins.

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)

#include <tmmintrin.h>

#define DAYTALLY_HAS_VECTOR16 1
#define DAYTALLY_VECTOR16 __attribute__((target("ssse3")))

namespace daytally::vector16 {

using Bytes = __m128i;

// The bit of byte i of a vector in a mask: 1 << (i * bitsPerByte).
inline constexpr unsigned bitsPerByte = 1;

DAYTALLY_VECTOR16 inline Bytes load(const void* from) {
    return _mm_loadu_si128(static_cast<const __m128i*>(from));
}
DAYTALLY_VECTOR16 inline Bytes both(Bytes a, Bytes b) {
    return _mm_and_si128(a, b);
}
DAYTALLY_VECTOR16 inline Bytes lowHalves(Bytes v) {
    return _mm_and_si128(v, _mm_set1_epi8(15));
}
DAYTALLY_VECTOR16 inline Bytes highHalves(Bytes v) {
    return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(15));
}
// Byte i of the result is table[index[i]], for indexes 0-15.
DAYTALLY_VECTOR16 inline Bytes lookUp(Bytes table, Bytes index) {
    return _mm_shuffle_epi8(table, index);
}
// The bit of each byte that is not 0.
DAYTALLY_VECTOR16 inline std::uint64_t nonZero(Bytes v) {
    const auto zeros =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
    return ~zeros & 0xFFFFU;
}

}  // namespace daytally::vector16

#elif defined(__aarch64__) && defined(__ARM_NEON)

#include <arm_neon.h>

#define DAYTALLY_HAS_VECTOR16 1
#define DAYTALLY_VECTOR16

namespace daytally::vector16 {

using Bytes = uint8x16_t;

// NEON has no byte mask of a vector; four bits a byte are what a narrowing shift gives in one
// step, and one of them is kept.
inline constexpr unsigned bitsPerByte = 4;

inline Bytes load(const void* from) {
    return vld1q_u8(static_cast<const std::uint8_t*>(from));
}
inline Bytes both(Bytes a, Bytes b) {
    return vandq_u8(a, b);
}
inline Bytes lowHalves(Bytes v) {
    return vandq_u8(v, vdupq_n_u8(15));
}
inline Bytes highHalves(Bytes v) {
    return vshrq_n_u8(v, 4);
}
inline Bytes lookUp(Bytes table, Bytes index) {
    return vqtbl1q_u8(table, index);
}
inline std::uint64_t nonZero(Bytes v) {
    const uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(vtstq_u8(v, v)), 4);
    return vget_lane_u64(vreinterpret_u64_u8(nibbles), 0) & 0x1111111111111111U;
}

}  // namespace daytally::vector16

#else

#define DAYTALLY_HAS_VECTOR16 0

#endif
