/*
 * Checks the stretching of half the alpha range in A8R8G8B8 and DXT5 levels, and the sampling of
 * single DXT5 alphas. The unpacking tests build small images with ImgMemAlloc and release them
 * with ImgMemFree. The sampling tests write block bytes by hand, so the expected alpha follows
 * from the end points and the index alone.
 */
#include "Engine/Gr/Img/ImgUnpack.h"

#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(ImgUnpack, Argb) {
    const uint32_t alphas[5] = {0, 64, 127, 128, 255};
    const uint32_t lower[5] = {0, 128, 254, 255, 255};
    const uint32_t upper[5] = {0, 0, 0, 0, 254};
    for (uint32_t half : {1u, 0u}) {
        ImgLevelTable image = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {5, 1}, 1, nullptr);
        // The low 24 bits hold a fixed colour, so the comparison also shows that unpacking leaves
        // colours alone.
        auto* pixels = reinterpret_cast<uint32_t*>(image[0]);
        for (int i = 0; i < 5; ++i)
            pixels[i] = alphas[i] << 24 | 0x123456;
        ImgUnpackAlpha(image, GR_FORMAT_A8R8G8B8, {5, 1}, 1, half);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pixels[i], (half ? lower : upper)[i] << 24 | 0x123456) << i;
        ImgMemFree(image);
    }
}

TEST(ImgUnpack, Dxt5BlocksWithAZeroFirstEndPointStay) {
    ImgLevelTable image = ImgMemAlloc(GR_FORMAT_DXT5, {8, 4}, 1, nullptr);
    // The alphas run from 0 to 120, below 128, so doubling them never saturates.
    uint32_t pixels[16];
    for (int i = 0; i < 16; ++i)
        pixels[i] = uint32_t(i * 8) << 24;
    uint32_t half[2];
    ImgDxtEncodeInterpAlpha(half, pixels);
    const uint8_t untouched[16] = {0, 200, 1, 2, 3, 4, 5, 6, 9, 9, 9, 9, 9, 9, 9, 9};
    memcpy(image[0], half, 8);
    memset(image[0] + 8, 0x77, 8);
    memcpy(image[0] + 16, untouched, 16);
    ImgUnpackAlpha(image, GR_FORMAT_DXT5, {8, 4}, 1, 1);
    EXPECT_EQ(0, memcmp(image[0] + 16, untouched, 16));
    uint32_t decoded[16] = {};
    ImgDxtDecodeInterpAlpha(decoded, image[0]);
    uint32_t original[16] = {};
    // The expected values come from the block as first encoded, not from the input pixels. The
    // first encoding's loss thus drops out and the tolerance covers only the second.
    ImgDxtDecodeInterpAlpha(original, half);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(int(decoded[i] >> 24), int(2 * (original[i] >> 24)), 20) << i;
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(image[0][i], 0x77);
    ImgMemFree(image);
}

TEST(ImgSample, ReadsTheAddressedPixel) {
    // 256 x 256: uv (1, 1) is pixel (255, 255) in block 4095.
    std::vector<uint8_t> level(64 * 64 * 16, 0);
    uint8_t* last = level.data() + 4095 * 16;
    last[0] = 10;
    last[1] = 200;
    // Pixel 15 (x 3, y 3) has index 3: bits 45-47 of the 48-bit field.
    last[7] = 3 << 5;
    // With 10 before 200 the table blends in fifths: (400 + 30 + 2) / 5 = 86.
    EXPECT_EQ(ImgSampleAlpha(level.data(), GR_FORMAT_DXT5, {256, 256}, 1.0f, 1.0f), (2 * 200 + 3 * 10 + 2) / 5u);
    last[0] = 200;
    last[1] = 10;
    // With the end points swapped the same index blends in sevenths: (20 + 1000 + 3) / 7 = 146.
    EXPECT_EQ(ImgSampleAlpha(level.data(), GR_FORMAT_DXT5, {256, 256}, 1.0f, 1.0f), (2 * 10 + 5 * 200 + 3) / 7u);
    EXPECT_EQ(ImgSampleAlpha(level.data(), GR_FORMAT_DXT5, {256, 256}, 0.0f, 0.0f), 0u);
}

TEST(ImgSample, WidthsThatAreNotMultiplesOfFour) {
    // 6 x 8 has two blocks per row; pixel (5, 4) is in block 3.
    std::vector<uint8_t> level(4 * 16, 0);
    // Equal end points and zero indices make the whole block 99. Rounding the width down to one
    // block per row would land in block 2, which is all zeros.
    level[3 * 16] = 99;
    level[3 * 16 + 1] = 99;
    EXPECT_EQ(ImgSampleAlpha(level.data(), GR_FORMAT_DXT5, {6, 8}, 1.0f, 4.0f / 7.0f), 99u);
}

TEST(ImgUnpackDeathTest, UnsupportedFormatIsFatal) {
    ImgLevelTable image = ImgMemAlloc(GR_FORMAT_DXT3, {4, 4}, 1, nullptr);
    // DXT3 carries alpha too but is not supported. The statement runs in a child process, so the
    // image here still has to be freed.
    EXPECT_EXIT(ImgUnpackAlpha(image, GR_FORMAT_DXT3, {4, 4}, 1, 1), testing::ExitedWithCode(1), "unpack");
    ImgMemFree(image);
}

}  // namespace
