// CRC-32: reflected polynomial 0xEDB88320, register preset to all ones and
// complemented at the end. Long runs use carry-less multiplication when the
// processor has it (on 512-bit registers, four at a time, where it can),
// otherwise eight table lookups per eight bytes.
#include "Base/Rtl/Crc.h"

#include <array>
#include <cstring>

#include "Base/Rtl/Assert.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define CRC_HAVE_CLMUL 1
#endif

namespace {

constexpr uint32_t CRC_POLY = 0xEDB88320u;

// s_crcTable[k][b]: the register after byte b followed by k zero bytes.
constexpr std::array<std::array<uint32_t, 256>, 8> CrcMakeTables() {
    std::array<std::array<uint32_t, 256>, 8> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i;
        for (int k = 0; k < 8; ++k)
            r = (r >> 1) ^ ((r & 1) ? CRC_POLY : 0);
        t[0][i] = r;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr auto s_crcTable = CrcMakeTables();
static_assert(s_crcTable[0][1] == 0x77073096u && s_crcTable[0][255] == 0x2D02EF8Du);

uint32_t CrcBytes(uint32_t r, const uint8_t* p, size_t bytes) {
    for (; bytes >= 8; bytes -= 8, p += 8) {
        uint32_t lo, hi;
        memcpy(&lo, p, 4);
        memcpy(&hi, p + 4, 4);
        lo ^= r;
        r = s_crcTable[7][lo & 0xFF] ^ s_crcTable[6][(lo >> 8) & 0xFF] ^ s_crcTable[5][(lo >> 16) & 0xFF] ^
            s_crcTable[4][lo >> 24] ^ s_crcTable[3][hi & 0xFF] ^ s_crcTable[2][(hi >> 8) & 0xFF] ^
            s_crcTable[1][(hi >> 16) & 0xFF] ^ s_crcTable[0][hi >> 24];
    }
    for (; bytes; --bytes, ++p)
        r = (r >> 8) ^ s_crcTable[0][(r ^ *p) & 0xFF];
    return r;
}

#if CRC_HAVE_CLMUL
__attribute__((target("pclmul,sse4.1"))) inline __m128i CrcFold16(__m128i acc, __m128i next, __m128i k) {
    __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
    __m128i hi = _mm_clmulepi64_si128(acc, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, next), lo);
}

// Folding constants: for a distance of d bits, the low multiplier is
// x^(d+32) and the high one x^(d-32) modulo the polynomial, bit-reflected.
constexpr long long CRC_K512_LO = 0x0154442bd4, CRC_K512_HI = 0x01c6e41596;
constexpr long long CRC_K2048_LO = 0x011542778a, CRC_K2048_HI = 0x01322d1430;

__attribute__((target("avx512f,vpclmulqdq"))) inline __m512i CrcFold64(__m512i acc, __m512i next, __m512i k) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(acc, k, 0x00), _mm512_clmulepi64_epi128(acc, k, 0x11),
                                     next, 0x96);
}

// The wide start of CrcFold: folds 256 bytes at a time in four 512-bit
// registers, then those into one, whose four lanes are the 64 bytes of state
// CrcFold goes on from. bytes is a multiple of 16, >= 256.
__attribute__((target("avx512f,vpclmulqdq"))) void CrcFoldWide(uint32_t r, const uint8_t** at, size_t* left,
                                                                __m128i state[4]) {
    const uint8_t* p = *at;
    size_t bytes = *left;
    const __m512i k2048 = _mm512_set_epi64(CRC_K2048_HI, CRC_K2048_LO, CRC_K2048_HI, CRC_K2048_LO, CRC_K2048_HI,
                                           CRC_K2048_LO, CRC_K2048_HI, CRC_K2048_LO);
    const __m512i k512 = _mm512_set_epi64(CRC_K512_HI, CRC_K512_LO, CRC_K512_HI, CRC_K512_LO, CRC_K512_HI,
                                          CRC_K512_LO, CRC_K512_HI, CRC_K512_LO);
    __m512i a0 = _mm512_loadu_si512(p + 0x00);
    __m512i a1 = _mm512_loadu_si512(p + 0x40);
    __m512i a2 = _mm512_loadu_si512(p + 0x80);
    __m512i a3 = _mm512_loadu_si512(p + 0xC0);
    a0 = _mm512_xor_si512(a0, _mm512_zextsi128_si512(_mm_cvtsi32_si128((int)r)));
    p += 256;
    bytes -= 256;
    while (bytes >= 256) {
        a0 = CrcFold64(a0, _mm512_loadu_si512(p + 0x00), k2048);
        a1 = CrcFold64(a1, _mm512_loadu_si512(p + 0x40), k2048);
        a2 = CrcFold64(a2, _mm512_loadu_si512(p + 0x80), k2048);
        a3 = CrcFold64(a3, _mm512_loadu_si512(p + 0xC0), k2048);
        p += 256;
        bytes -= 256;
    }
    a1 = CrcFold64(a0, a1, k512);
    a2 = CrcFold64(a1, a2, k512);
    a3 = CrcFold64(a2, a3, k512);
    _mm512_storeu_si512(state, a3);
    *at = p;
    *left = bytes;
}

bool CrcHaveWide() {
    static const bool s_have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
    return s_have;
}

// Folds 64 bytes at a time with carry-less multiplication and reduces the
// 128-bit remainder to 32 bits by Barrett reduction. The constants are powers
// of x modulo the bit-reflected polynomial. bytes is a multiple of 16, >= 64.
__attribute__((target("pclmul,sse4.1"))) uint32_t CrcFold(uint32_t r, const uint8_t* p, size_t bytes) {
    const __m128i k1k2 = _mm_set_epi64x(CRC_K512_HI, CRC_K512_LO);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5k0 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i mask32 = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i x1, x2, x3, x4;
    if (bytes >= 512 && CrcHaveWide()) {
        __m128i state[4];
        CrcFoldWide(r, &p, &bytes, state);
        x1 = state[0];
        x2 = state[1];
        x3 = state[2];
        x4 = state[3];
    } else {
        x1 = _mm_loadu_si128((const __m128i*)(p + 0x00));
        x2 = _mm_loadu_si128((const __m128i*)(p + 0x10));
        x3 = _mm_loadu_si128((const __m128i*)(p + 0x20));
        x4 = _mm_loadu_si128((const __m128i*)(p + 0x30));
        x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128((int)r));
        p += 64;
        bytes -= 64;
    }

    while (bytes >= 64) {
        __m128i x5 = _mm_clmulepi64_si128(x1, k1k2, 0x00);
        __m128i x6 = _mm_clmulepi64_si128(x2, k1k2, 0x00);
        __m128i x7 = _mm_clmulepi64_si128(x3, k1k2, 0x00);
        __m128i x8 = _mm_clmulepi64_si128(x4, k1k2, 0x00);
        x1 = _mm_clmulepi64_si128(x1, k1k2, 0x11);
        x2 = _mm_clmulepi64_si128(x2, k1k2, 0x11);
        x3 = _mm_clmulepi64_si128(x3, k1k2, 0x11);
        x4 = _mm_clmulepi64_si128(x4, k1k2, 0x11);
        x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), _mm_loadu_si128((const __m128i*)(p + 0x00)));
        x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), _mm_loadu_si128((const __m128i*)(p + 0x10)));
        x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), _mm_loadu_si128((const __m128i*)(p + 0x20)));
        x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), _mm_loadu_si128((const __m128i*)(p + 0x30)));
        p += 64;
        bytes -= 64;
    }

    x1 = CrcFold16(x1, x2, k3k4);
    x1 = CrcFold16(x1, x3, k3k4);
    x1 = CrcFold16(x1, x4, k3k4);
    for (; bytes >= 16; bytes -= 16, p += 16)
        x1 = CrcFold16(x1, _mm_loadu_si128((const __m128i*)p), k3k4);

    // 128 -> 64 bits.
    x2 = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    // 64 -> 32 bits.
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, mask32);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k5k0, 0x00), x2);
    // Barrett reduction.
    x2 = _mm_and_si128(x1, mask32);
    x2 = _mm_clmulepi64_si128(x2, poly, 0x10);
    x2 = _mm_and_si128(x2, mask32);
    x2 = _mm_clmulepi64_si128(x2, poly, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return (uint32_t)_mm_extract_epi32(x1, 1);
}

bool CrcHaveClmul() {
    static const bool s_have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return s_have;
}
#endif

}  // namespace

uint32_t CrcCalc(uint32_t crc, const void* data, uint32_t bytes) {
    ASSERT(data || !bytes);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t r = ~crc;
    size_t left = bytes;
#if CRC_HAVE_CLMUL
    if (left >= 128 && CrcHaveClmul()) {
        size_t run = left & ~size_t(15);
        r = CrcFold(r, p, run);
        p += run;
        left -= run;
    }
#endif
    return ~CrcBytes(r, p, left);
}
