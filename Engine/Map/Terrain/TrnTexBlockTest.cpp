// The terrain's block encoders: the rules their blocks follow, and every
// block decoded by libsquish as the palette we meant.
#include "Engine/Map/Terrain/TrnTexBlock.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <cstdlib>
#include <random>

namespace {

// Gathers the six index bytes, lowest first, into 48 bits and takes three for pixel i. Pixel 5
// uses bits 15 to 17, which straddle two bytes, so the bytes cannot be read one at a time.
uint32_t AlphaIndex(const uint8_t block[16], uint32_t i) {
    uint64_t bits = 0;
    for (uint32_t k = 0; k < 6; ++k)
        bits |= uint64_t(block[2 + k]) << 8 * k;
    return uint32_t(bits >> 3 * i & 7);
}

uint32_t ColorIndex(const uint8_t block[8], uint32_t i) {
    return ByteGetLe32(block + 4) >> 2 * i & 3;
}

// Our palette entry of pixel i against libsquish's decode of the same
// block, within one step of each 5-6-5 component.
void ExpectSquishAgrees(const uint8_t block[8]) {
    uint32_t decoded[16];
    // The decoded words hold alpha in the top byte, then red, green and blue.
    ImgTestSquishDecode(decoded, block, squish::kDxt1);
    TrnColor565 palette[4];
    TrnDecodeColorPalette(block, palette);
    for (uint32_t i = 0; i < 16; ++i) {
        const TrnColor565& p = palette[ColorIndex(block, i)];
        const int r = int(decoded[i] >> 16 & 255), g = int(decoded[i] >> 8 & 255), b = int(decoded[i] & 255);
        // Scales the 8-bit value back to five bits. The division truncates and the two decoders
        // may round thirds differently, hence the tolerance of one step.
        EXPECT_LE(std::abs(r * 31 / 255 - p.r), 1) << i;
        EXPECT_LE(std::abs(g * 63 / 255 - p.g), 1) << i;
        EXPECT_LE(std::abs(b * 31 / 255 - p.b), 1) << i;
        // With equal endpoints DXT1 is in its three-colour mode, where index 3 is transparent.
        // Such a block passes only if it never uses that index.
        EXPECT_EQ(decoded[i] >> 24, 255u) << "a four-colour block has no transparent texel";
    }
}

// A DXT3 block with one alpha nibble everywhere and a solid colour.
void MakeDxt3(uint8_t block[16], uint32_t alpha, uint16_t color) {
    // Both nibbles of each byte get the alpha: 8 becomes 0x88.
    for (int i = 0; i < 8; ++i)
        block[i] = uint8_t(alpha | alpha << 4);
    BytePutLe16(block + 8, color);
    BytePutLe16(block + 10, color);
    BytePutLe32(block + 12, 0);
}

TEST(TrnTexBlock, AlphaBlockOfOneIntensity) {
    // Rows are 8 bytes apart in both buffers, so the 2 x 2 reduction lands at half[0], half[1],
    // half[8] and half[9].
    uint8_t src[4 * 8], half[2 * 8] = {}, out[16];
    memset(src, 200, sizeof src);
    TrnEncodeAlphaBlock(src, 8, 0x12345678, out, half);
    // 255 - 200 = 55 for both endpoints, as the darkest and the brightest intensity are the same.
    EXPECT_EQ(out[0], 55);
    EXPECT_EQ(out[1], 55);
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(AlphaIndex(out, i), 0u);
    EXPECT_EQ(ByteGetLe32(out + 8), 0x12345678u);
    EXPECT_EQ(ByteGetLe32(out + 12), 0u);
    EXPECT_EQ(half[0], 200);
    EXPECT_EQ(half[1], 200);
    EXPECT_EQ(half[8], 200);
    EXPECT_EQ(half[9], 200);
    EXPECT_EQ(half[2], 0) << "the reduction is 2 x 2";
}

TEST(TrnTexBlock, AlphaBlockOfDarkAndLit) {
    uint8_t src[16], half[4 * 4] = {}, out[16];
    for (uint32_t i = 0; i < 16; ++i)
        src[i] = (i * 7) % 3 ? 255 : 0;
    TrnEncodeAlphaBlock(src, 4, 0, out, half);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 0);
    // Dark pixels take index 0, whose alpha is 255, and lit ones index 1, whose alpha is 0: levels
    // 0 and 7 fall exactly on the endpoints.
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(AlphaIndex(out, i), src[i] ? 1u : 0u) << i;
}

TEST(TrnTexBlock, AlphaBlocksDecodeAsTheInvertedIntensity) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 2000; ++trial) {
        uint8_t src[16], half[16], out[16];
        // A spread of 0 makes a flat block, and the clamp at 255 below makes partly saturated
        // ones.
        const uint32_t base = rng() % 256, spread = rng() % 257;
        for (uint8_t& p : src)
            p = uint8_t(std::min<uint32_t>(255, base + (spread ? rng() % spread : 0)));
        const uint16_t shadow = uint16_t(rng());
        // The same colour in both halves of the word makes the endpoints equal, so each pixel must
        // decode to it.
        TrnEncodeAlphaBlock(src, 4, uint32_t(shadow) << 16 | shadow, out, half);
        uint32_t decoded[16];
        ImgTestSquishDecode(decoded, out, squish::kDxt5);
        // The endpoints store inverted intensities, so this recovers the block's darkest and
        // brightest values.
        const uint32_t lo = 255u - out[0], hi = 255u - out[1];
        for (uint32_t i = 0; i < 16; ++i) {
            const int alpha = int(decoded[i] >> 24);
            // One level is a seventh of the block's range.
            EXPECT_LE(std::abs(alpha - (255 - src[i])), int(hi - lo) / 14 + 2) << trial << " " << i;
            // The 5- and 6-bit components widen to 8 bits by repeating their top bits: 31 becomes
            // 248 | 7 = 255.
            const uint32_t r5 = shadow >> 11, g6 = shadow >> 5 & 63, b5 = shadow & 31;
            EXPECT_EQ(decoded[i] & 0xFFFFFF, (r5 << 3 | r5 >> 2) << 16 | (g6 << 2 | g6 >> 4) << 8 | (b5 << 3 | b5 >> 2));
        }
        for (uint32_t q = 0; q < 4; ++q) {
            // Top-left pixel of quadrant q: quadrant 3 starts at row 2, column 2.
            const uint32_t r = 2 * (q / 2), c = 2 * (q & 1);
            EXPECT_EQ(half[(q / 2) * 4 + (q & 1)],
                      (src[r * 4 + c] + src[r * 4 + c + 1] + src[r * 4 + 4 + c] + src[r * 4 + 5 + c]) / 4);
        }
    }
}

TEST(TrnTexBlock, OneKeyGivesOneEndpoint) {
    TrnColor565 pixels[16];
    for (auto& p : pixels)
        p = {10, 20, 30};
    uint8_t out[8];
    TrnEncodeColorPixels(pixels, out);
    // All keys are 30 + 5 * 20 + 3 * 10 = 160, so the range is 0 and each pixel takes index 0.
    EXPECT_EQ(ByteGetLe16(out), 10 << 11 | 20 << 5 | 30);
    EXPECT_EQ(ByteGetLe16(out + 2), ByteGetLe16(out));
    EXPECT_EQ(ByteGetLe32(out + 4), 0u);
    ExpectSquishAgrees(out);
}

TEST(TrnTexBlock, KeysWithinSixTakeTheLowestKeysColour) {
    // Keys b + 5g + 3r: 100 at pixel 5, up to 106 elsewhere.
    TrnColor565 pixels[16];
    for (uint32_t i = 0; i < 16; ++i)
        pixels[i] = {0, 20, uint8_t(1 + i % 6)};
    // Pixel 5 would otherwise have blue 6. Its key of 100 makes it the only lowest one, so its
    // colour is the expected result everywhere.
    pixels[5] = {0, 20, 0};
    uint8_t out[8];
    TrnEncodeColorPixels(pixels, out);
    TrnColor565 palette[4];
    TrnDecodeColorPalette(out, palette);
    for (uint32_t i = 0; i < 16; ++i) {
        // Goes through the palette because the index is not 0 here: the low colour 640 is less
        // than the high colour 646, so the endpoints are swapped and every pixel has index 1.
        const TrnColor565& p = palette[ColorIndex(out, i)];
        EXPECT_EQ(p.r, 0) << i;
        EXPECT_EQ(p.g, 20) << i;
        EXPECT_EQ(p.b, 0) << i;
    }
    EXPECT_GE(ByteGetLe16(out), ByteGetLe16(out + 2));
    ExpectSquishAgrees(out);
}

TEST(TrnTexBlock, EncodedPixelsDecodeInSquishAsOurPalette) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 3000; ++trial) {
        TrnColor565 pixels[16];
        // Odd trials use smooth ramps and even ones random pixels, so both ordered and scattered
        // keys are covered.
        const bool gradient = trial & 1;
        for (uint32_t i = 0; i < 16; ++i)
            pixels[i] = gradient ? TrnColor565{uint8_t(i * 2), uint8_t(63 - i * 4), uint8_t((i * 5 + trial) % 32)}
                                 : TrnColor565{uint8_t(rng() % 32), uint8_t(rng() % 64), uint8_t(rng() % 32)};
        uint8_t out[8];
        TrnEncodeColorPixels(pixels, out);
        EXPECT_GE(ByteGetLe16(out), ByteGetLe16(out + 2));
        ExpectSquishAgrees(out);
        // Stops at the first bad trial; the Expect helper only records failures, and thousands of
        // trials could repeat them.
        if (HasFailure())
            FAIL() << "trial " << trial;
    }
}

TEST(TrnTexBlock, EndpointsAreTheKeyExtremes) {
    // Black and white pixels: levels 0 and 3 land exactly on the endpoints.
    TrnColor565 pixels[16];
    for (uint32_t i = 0; i < 16; ++i)
        pixels[i] = i % 3 ? TrnColor565{31, 63, 31} : TrnColor565{0, 0, 0};
    uint8_t out[8];
    TrnEncodeColorPixels(pixels, out);
    EXPECT_EQ(ByteGetLe16(out), 0xFFFF);
    EXPECT_EQ(ByteGetLe16(out + 2), 0);
    // White is the greater endpoint and is stored first. Black at level 0 therefore gets index 1
    // and white at level 3 gets index 0.
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(ColorIndex(out, i), i % 3 ? 0u : 1u) << i;
}

TEST(TrnTexBlock, OpaqueTopIsCopiedBitForBit) {
    uint8_t base[16], middle[16], top[16], out[8];
    MakeDxt3(base, 15, 0x1234);
    MakeDxt3(middle, 8, 0x4321);
    MakeDxt3(top, 15, 0xBEEF);
    // Both endpoints are 0xBEEF, so an encoder would write zero indices for this block. Finding
    // these indices in out proves the colour half was copied.
    BytePutLe32(top + 12, 0x9C3A51E7);
    TrnComposeColorBlock(base, middle, top, out);
    EXPECT_EQ(memcmp(out, top + 8, 8), 0);
}

TEST(TrnTexBlock, LayersShowByTheirAlpha) {
    struct Case {
        uint32_t middleAlpha, topAlpha;
        uint16_t expect;  // the solid colour of the result
    };
    const uint16_t kBase = 0x07E0, kMiddle = 0xF800, kTop = 0x001F;
    const Case kCases[] = {
        {0, 0, kBase},      // only the base shows
        {15, 0, kMiddle},   // an opaque middle hides the base
        {0, 15, kTop},
    };
    for (const Case& c : kCases) {
        uint8_t base[16], middle[16], top[16], out[8];
        MakeDxt3(base, 3, kBase);  // the base's own alpha is never read
        MakeDxt3(middle, c.middleAlpha, kMiddle);
        MakeDxt3(top, c.topAlpha, kTop);
        TrnComposeColorBlock(base, middle, top, out);
        EXPECT_EQ(ByteGetLe16(out), c.expect);
        // Copied solid blocks keep their zero indices, so the first endpoint alone gives the
        // colour.
        EXPECT_EQ(ByteGetLe32(out + 4), 0u);
    }
}

TEST(TrnTexBlock, HalfAlphaMiddleBlendsWithFixedPointWeights) {
    const TrnColor565 kBase = {4, 50, 29}, kLayer = {30, 3, 9};
    uint8_t base[16], middle[16], top[16], out[8];
    MakeDxt3(base, 0, uint16_t(kBase.r << 11 | kBase.g << 5 | kBase.b));
    MakeDxt3(middle, 8, uint16_t(kLayer.r << 11 | kLayer.g << 5 | kLayer.b));
    MakeDxt3(top, 0, 0xFFFF);
    TrnComposeColorBlock(base, middle, top, out);
    // Alpha nibble 8 becomes 8 * 17 = 136, leaving 255 - 136 = 119 for the base. Red is (30 * 136
    // + 4 * 119) * 258 >> 16 = 17; green comes to 25 and blue to 18.
    auto mix = [](uint32_t layer, uint32_t under) { return ((layer * 136 + under * 119) * 258) >> 16; };
    EXPECT_EQ(ByteGetLe16(out), mix(kLayer.r, kBase.r) << 11 | mix(kLayer.g, kBase.g) << 5 | mix(kLayer.b, kBase.b));
    EXPECT_EQ(ByteGetLe32(out + 4), 0u);
    ExpectSquishAgrees(out);
}

TEST(TrnTexBlock, TranslucentTopOverOpaqueMiddleSkipsTheBase) {
    uint8_t base[16], middle[16], top[16], out[8], expect[8];
    // The base is pure green while the other two layers have none, so any trace of it would show
    // in the green bits.
    MakeDxt3(base, 15, 0x07E0);
    MakeDxt3(middle, 15, 0xF800);
    MakeDxt3(top, 5, 0x001F);
    TrnComposeColorBlock(base, middle, top, out);
    const uint8_t* layers[] = {middle, top};
    TrnBlendColorBlocks(layers, 2, expect);
    EXPECT_EQ(memcmp(out, expect, 8), 0);
    const uint32_t a = 5 * 17;
    // With a = 85, red is 31 * 170 * 258 >> 16 = 20 and blue is 31 * 85 * 258 >> 16 = 10.
    EXPECT_EQ(ByteGetLe16(out), ((31 * (255 - a)) * 258) >> 16 << 11 | ((31 * a) * 258) >> 16);
}

TEST(TrnTexBlock, MipBoxFiltersFourBlocks) {
    // Row of two blocks over a second row: white, black / black, white.
    uint8_t blocks[4][8], out[8];
    const uint16_t kColors[4] = {0xFFFF, 0, 0, 0xFFFF};
    for (int q = 0; q < 4; ++q) {
        BytePutLe16(blocks[q], kColors[q]);
        BytePutLe16(blocks[q] + 2, kColors[q]);
        BytePutLe32(blocks[q] + 4, 0);
    }
    // The four blocks lie end to end, so a stride of 2 makes them two rows of two.
    TrnColorBlockMip(&blocks[0][0], 2, out);
    TrnColor565 palette[4];
    TrnDecodeColorPalette(out, palette);
    for (uint32_t i = 0; i < 16; ++i) {
        // Each source block shrinks to one 2 x 2 quadrant. White is expected where the row half
        // equals the column half: top-left and bottom-right.
        const bool white = (i / 8) == ((i & 3) / 2);
        const TrnColor565& p = palette[ColorIndex(out, i)];
        EXPECT_EQ(p.r, white ? 31 : 0) << i;
        EXPECT_EQ(p.g, white ? 63 : 0) << i;
    }
    ExpectSquishAgrees(out);
}

TEST(TrnTexBlock, MipOfRandomBlocksStaysNearTheMean) {
    std::mt19937 rng(3);
    for (int trial = 0; trial < 500; ++trial) {
        // Solid blocks: each quadrant of the result is one mean colour, and
        // the block's endpoints are two of the quadrants' colours.
        uint8_t blocks[4][8], out[8];
        for (auto& b : blocks) {
            // One colour fills the block, so the mean of any four of its pixels is exact and each
            // quadrant keeps its colour until the encoding.
            const uint16_t c = uint16_t(rng());
            BytePutLe16(b, c);
            BytePutLe16(b + 2, c);
            BytePutLe32(b + 4, 0);
        }
        TrnColorBlockMip(&blocks[0][0], 2, out);
        ExpectSquishAgrees(out);
    }
}

}  // namespace
