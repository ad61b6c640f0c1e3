// Channel precision tables: widening 4-, 5- and 6-bit channels by bit
// replication, narrowing them with the library's rounding, 16-level alpha
// blending and 4-bit alpha expansion. Every converter of the library reads
// these tables instead of computing its own rounding.
#pragma once

#include <array>
#include <cstdint>

// Widening an n-bit value to m bits by bit replication.
constexpr uint32_t EQ_UP(uint32_t m, uint32_t n, uint32_t a) {
    return (a << (m - n)) | (a >> (2 * n - m));
}

// Narrowing an m-bit value to n bits.
constexpr uint32_t EQ_DN(uint32_t n, uint32_t m, uint32_t a) {
    return (a - (a >> n) + (1u << (m - n - 1))) >> (m - n);
}

// First entries of the twelve sub-tables of g_imgPrecTable.
enum : uint32_t {
    IMG_PREC_UP_4_TO_5 = 0,
    IMG_PREC_UP_4_TO_6 = 16,
    IMG_PREC_UP_4_TO_8 = 32,
    IMG_PREC_DN_5_TO_4 = 48,
    IMG_PREC_UP_5_TO_6 = 80,
    IMG_PREC_UP_5_TO_8 = 112,
    IMG_PREC_DN_6_TO_4 = 144,
    IMG_PREC_DN_6_TO_5 = 208,
    IMG_PREC_UP_6_TO_8 = 272,
    IMG_PREC_DN_8_TO_4 = 336,
    IMG_PREC_DN_8_TO_5 = 592,
    IMG_PREC_DN_8_TO_6 = 848,
    IMG_PREC_ENTRIES = 1104,
};

extern const std::array<uint32_t, IMG_PREC_ENTRIES> g_imgPrecTable;

// g_alphaBlendTable[alpha][value]: value weighted by a 4-bit alpha, built so
// that rows alpha and 15 - alpha always add up to the value.
extern const std::array<std::array<uint32_t, 256>, 16> g_alphaBlendTable;

// A 4-bit alpha widened to 8 bits and placed in bits 24-31.
extern const std::array<uint32_t, 16> g_alphaExpandTable;

inline uint32_t ImgPrecUp5(uint32_t a) {
    return g_imgPrecTable[IMG_PREC_UP_5_TO_8 + a];
}
inline uint32_t ImgPrecUp6(uint32_t a) {
    return g_imgPrecTable[IMG_PREC_UP_6_TO_8 + a];
}
inline uint32_t ImgPrecDn5(uint32_t v) {
    return g_imgPrecTable[IMG_PREC_DN_8_TO_5 + v];
}
inline uint32_t ImgPrecDn6(uint32_t v) {
    return g_imgPrecTable[IMG_PREC_DN_8_TO_6 + v];
}
