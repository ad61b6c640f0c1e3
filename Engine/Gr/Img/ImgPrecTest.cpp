/*
 * Checks the precision and alpha tables, first at hand-computed entries and then over whole input
 * ranges. The 8-bit narrowing tables are compared with a second formula for the same rounding, and
 * round trips through the widening tables show that no 4-, 5- or 6-bit code is lost. The blend
 * rows are checked in pairs that must add up to the value.
 */
#include "Engine/Gr/Img/ImgPrec.h"

#include <gtest/gtest.h>

namespace {

TEST(ImgPrec, KnownValues) {
    EXPECT_EQ(ImgPrecUp5(31), 255u);
    EXPECT_EQ(ImgPrecUp6(1), 4u);
    // 16 is 10000 in binary; shifted left by one with its top bit repeated at the bottom it gives
    // 33.
    EXPECT_EQ(g_imgPrecTable[IMG_PREC_UP_5_TO_6 + 16], 33u);
    EXPECT_EQ(ImgPrecDn5(255), 31u);
    EXPECT_EQ(ImgPrecDn6(128), 32u);
    EXPECT_EQ(g_imgPrecTable[IMG_PREC_DN_8_TO_4 + 8], 1u);
    // (127 - 7 + 8) >> 4 is 8, the first value to round up to that code.
    EXPECT_EQ(g_imgPrecTable[IMG_PREC_DN_8_TO_4 + 127], 8u);
    EXPECT_EQ(g_imgPrecTable[IMG_PREC_UP_4_TO_8 + 15], 255u);
}

// Narrowing from 8 bits is the rounding ((2^n - 1)(v + 1) + 128) >> 8 that the
// block encoder and the converters state in that form.
TEST(ImgPrec, NarrowingFrom8BitsMatchesTheScaledRounding) {
    for (uint32_t v = 0; v < 256; ++v) {
        EXPECT_EQ(g_imgPrecTable[IMG_PREC_DN_8_TO_4 + v], (15 * (v + 1) + 128) >> 8) << v;
        EXPECT_EQ(ImgPrecDn5(v), (31 * (v + 1) + 128) >> 8) << v;
        EXPECT_EQ(ImgPrecDn6(v), (63 * (v + 1) + 128) >> 8) << v;
    }
}

// Widening then narrowing gives back every code.
TEST(ImgPrec, NarrowingInvertsWidening) {
    for (uint32_t a = 0; a < 32; ++a)
        EXPECT_EQ(ImgPrecDn5(ImgPrecUp5(a)), a);
    for (uint32_t a = 0; a < 64; ++a)
        EXPECT_EQ(ImgPrecDn6(ImgPrecUp6(a)), a);
    for (uint32_t a = 0; a < 16; ++a)
        EXPECT_EQ(g_imgPrecTable[IMG_PREC_DN_8_TO_4 + g_imgPrecTable[IMG_PREC_UP_4_TO_8 + a]], a);
}

TEST(ImgPrec, AlphaBlendRowsAreComplementary) {
    // Row 8 is the remainder of row 7, so the single unit goes to row 7.
    EXPECT_EQ(g_alphaBlendTable[8][1], 0u);
    EXPECT_EQ(g_alphaBlendTable[7][1], 1u);
    for (uint32_t v = 0; v < 256; ++v) {
        EXPECT_EQ(g_alphaBlendTable[15][v], v);
        EXPECT_EQ(g_alphaBlendTable[0][v], 0u);
        for (uint32_t a = 0; a < 16; ++a)
            EXPECT_EQ(g_alphaBlendTable[a][v] + g_alphaBlendTable[15 - a][v], v);
    }
    EXPECT_EQ(g_alphaExpandTable[15], 0xFF000000u);
    EXPECT_EQ(g_alphaExpandTable[1], 0x11000000u);
}

}  // namespace
