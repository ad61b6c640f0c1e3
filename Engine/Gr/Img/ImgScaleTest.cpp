/*
 * Checks the scaler in three ways: against values worked out by hand, against itself by comparing
 * the halving path with the general one, and against stb_image_resize as an independent peer.
 * Source pictures come from RandomImage, whose fixed seeds make each run repeatable, or from
 * SmoothImage where the peer comparison needs gentle gradients. Most tests enter through
 * ImgScaleImage and so cover its choice of path too; the equality test calls both paths directly.
 * Channel splits packed pixels for the comparisons made per channel.
 */
#include "Engine/Gr/Img/ImgScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
// Has to precede the include, because the header supplies its own assert only when this macro is
// undefined.
#define STBIR_ASSERT(x) ((void)0)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

namespace {

// The generator is passed by reference and moves on, so successive images from one generator
// differ. A non-opaque image draws twice per pixel, an opaque one once.
std::vector<uint32_t> RandomImage(Coord2u dims, std::mt19937& rng, bool opaque) {
    std::vector<uint32_t> image(size_t(dims.x) * dims.y);
    for (uint32_t& p : image) {
        p = uint32_t(rng());
        if (opaque)
            p |= 0xFF000000u;
        else if (rng() % 4 == 0)
            p &= 0x00FFFFFFu;  // some fully transparent pixels
    }
    return image;
}

// A smooth opaque image: cubic filters ring on noise, and peers differ most
// where they clamp.
std::vector<uint32_t> SmoothImage(Coord2u dims, uint32_t alphaStep) {
    std::vector<uint32_t> image(size_t(dims.x) * dims.y);
    for (uint32_t y = 0; y < dims.y; ++y) {
        for (uint32_t x = 0; x < dims.x; ++x) {
            const double fx = double(x) / dims.x, fy = double(y) / dims.y;
            // Red and green stay within 28 to 228 and blue within 68 to 188, which leaves the
            // filter room to overshoot without reaching the clamp.
            const uint32_t r = uint32_t(128 + 100 * std::sin(6.283 * fx));
            const uint32_t g = uint32_t(128 + 100 * std::cos(6.283 * fy));
            const uint32_t b = uint32_t(128 + 60 * std::sin(6.283 * (fx + fy)));
            // Alpha climbs from 64 and drops back before 256: with a step of 17, column 11 has 251
            // and column 12 has 76. The jump tests alpha weighting, while no pixel becomes fully
            // transparent.
            const uint32_t a = alphaStep ? 64 + (x * alphaStep) % 192 : 255;
            image[size_t(y) * dims.x + x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return image;
}

// Channel 0 is blue, 1 green, 2 red and 3 alpha. The result is signed so that two channels can be
// subtracted.
int Channel(uint32_t p, int c) {
    return int((p >> (8 * c)) & 0xFF);
}

// At sharpness 0 the halving weights are 0, 0.5, 0.5, 0, so only the inner 2 x 2 taps count, each
// with 0.25. The source is opaque, so the plain colour sum is the one under test.
TEST(ImgScale, HalvingWithSharpnessZeroIsTheAlphaWeightedMeanOfFour) {
    std::mt19937 rng(1);
    const Coord2u dims{8, 4};
    const std::vector<uint32_t> source = RandomImage(dims, rng, true);
    std::vector<uint32_t> dest(8);
    ASSERT_TRUE(ImgScaleImage(dest.data(), {4, 2}, source.data(), dims, 0.0f));
    for (uint32_t y = 0; y < 2; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = Channel(source[2 * y * 8 + 2 * x], c) +
                                Channel(source[2 * y * 8 + 2 * x + 1], c) +
                                Channel(source[(2 * y + 1) * 8 + 2 * x], c) +
                                Channel(source[(2 * y + 1) * 8 + 2 * x + 1], c);
                // Adding 2 before the division rounds halves up: a sum of 6 is 1.5 and becomes 2.
                EXPECT_EQ(Channel(dest[y * 4 + x], c), (sum + 2) / 4) << x << "," << y << " channel " << c;
            }
        }
    }
}

TEST(ImgScale, HalvingWithSharpnessOneOvershootsAndClamps) {
    // An edge: four black columns, then four white.
    std::vector<uint32_t> source(8 * 2);
    for (uint32_t i = 0; i < source.size(); ++i)
        source[i] = i % 8 < 4 ? 0xFF000000u : 0xFFFFFFFFu;
    std::vector<uint32_t> dest(4);
    // Destination column 1 reads source columns 1 to 4, of which only the last is white: -0.125 *
    // 255 is about -32, clamped to 0. Column 2 reads columns 3 to 6 with only the first black:
    // 1.125 * 255 is about 287, clamped to 255.
    ASSERT_TRUE(ImgScaleImage(dest.data(), {4, 1}, source.data(), {8, 2}, 1.0f));
    // Columns 1 and 3 see -0.125 of the other side: clamped at 0 and 255.
    EXPECT_EQ(dest, (std::vector<uint32_t>{0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu}));
    float w[4];
    ImgScaleWeights(w, 0.5f, 1.0f);
    // Exact comparison is fair here, since -1/8 and 5/8 are exact in binary floating point.
    EXPECT_EQ(w[0], -0.125f);
    EXPECT_EQ(w[1], 0.625f);
}

TEST(ImgScale, HalvingEqualsTheGeneralPathExactly) {
    std::mt19937 rng(2);
    for (float sharpness : {0.0f, 0.5f, 1.0f}) {
        // The sizes with a dimension of 2 make the four taps visit each of the two rows or columns
        // twice, which exercises the wrapping of both paths.
        for (Coord2u dims : {Coord2u{16, 8}, Coord2u{2, 2}, Coord2u{32, 2}}) {
            // Not opaque, so the division by alpha and the fully transparent case are compared as
            // well.
            const std::vector<uint32_t> source = RandomImage(dims, rng, false);
            const Coord2u half{dims.x / 2, dims.y / 2};
            std::vector<uint32_t> fast(size_t(half.x) * half.y), general(fast.size());
            ImgScaleHalve(fast.data(), source.data(), dims, sharpness);
            ImgScaleGeneral(general.data(), half, source.data(), dims, sharpness);
            EXPECT_EQ(fast, general) << sharpness << " " << dims.x << "x" << dims.y;
        }
    }
}

TEST(ImgScale, EdgeCases) {
    // One source pixel: every destination pixel is it.
    const uint32_t one = 0x80402010;
    std::vector<uint32_t> dest(5 * 3);
    // All 16 taps read the same pixel. Its alpha of 0x80 sends the colours through the
    // multiplication by alpha and the division, which must cancel out.
    ASSERT_TRUE(ImgScaleImage(dest.data(), {5, 3}, &one, {1, 1}, 1.0f));
    EXPECT_EQ(dest, std::vector<uint32_t>(15, one));

    // A power-of-two image to its own size is a copy.
    std::mt19937 rng(3);
    // At equal size each sample falls on a pixel centre, t is 0 and the weights are 0, 1, 0, 0.
    // The reciprocal of 8 is exact in float, so no rounding moves the sample. Transparent pixels
    // must keep their colour too.
    const std::vector<uint32_t> square = RandomImage({8, 8}, rng, false);
    std::vector<uint32_t> copy(64);
    ASSERT_TRUE(ImgScaleImage(copy.data(), {8, 8}, square.data(), {8, 8}, 0.5f));
    EXPECT_EQ(copy, square);

    // All taps transparent: alpha 0 and the plain weighted colour.
    std::vector<uint32_t> clear(16, 0x00336699u);
    std::vector<uint32_t> small(4);
    ASSERT_TRUE(ImgScaleImage(small.data(), {2, 2}, clear.data(), {4, 4}, 0.0f));
    EXPECT_EQ(small, std::vector<uint32_t>(4, 0x00336699u));

    // 2 x 2 to 1 x 1: the taps wrap onto the two columns and rows.
    const uint32_t quad[4] = {0xFF000000u, 0xFF000004u, 0xFF000008u, 0xFF00000Cu};
    // The expected blue is the mean of 0, 4, 8 and 12, which is 6.
    uint32_t single = 0;
    ASSERT_TRUE(ImgScaleImage(&single, {1, 1}, quad, {2, 2}, 0.0f));
    EXPECT_EQ(single, 0xFF000006u);

    // Zero dimensions are refused.
    EXPECT_FALSE(ImgScaleImage(&single, {0, 1}, quad, {2, 2}, 0.0f));
    EXPECT_FALSE(ImgScaleImage(&single, {1, 1}, quad, {2, 0}, 0.0f));
}

TEST(ImgScale, ThreeByThreeToSixBySixWrapsTheRowsAbove) {
    // Rows of one grey each: destination row 0 reads rows 1, 2, 0 and 1 at
    // t = 0.75.
    const uint32_t greys[3] = {10, 200, 90};
    std::vector<uint32_t> source(9);
    // The multiplication copies the grey into blue, green and red: 10 becomes 0x0A0A0A.
    for (uint32_t i = 0; i < 9; ++i)
        source[i] = 0xFF000000u | greys[i / 3] * 0x010101u;
    std::vector<uint32_t> dest(36);
    ASSERT_TRUE(ImgScaleImage(dest.data(), {6, 6}, source.data(), {3, 3}, 0.5f));
    float w[4];
    ImgScaleWeights(w, 0.75f, 0.5f);
    // The weights are about -0.023, 0.227, 0.867 and -0.070, so the sum is -4.69 + 20.39 + 8.67 -
    // 14.06 = 10.31. The tolerance of 0.51 allows for rounding to a whole number plus a little
    // float error. Pixels within a row are equal, so the horizontal weights cancel out.
    const double expected = w[0] * greys[1] + w[1] * greys[2] + w[2] * greys[0] + w[3] * greys[1];
    for (uint32_t x = 0; x < 6; ++x)
        EXPECT_NEAR(Channel(dest[x], 0), expected, 0.51) << x;
}

// Upscaling against stb_image_resize's Catmull-Rom (sharpness 0.5) with
// wrapping edges. Only upscaling compares: when reducing, the peer widens
// its kernel and this filter does not.
TEST(ImgScale, UpscalingAgreesWithStbImageResize) {
    struct Case {
        Coord2u from, to;
        uint32_t alphaStep;
        int tolerance;
    } cases[] = {
        {{16, 16}, {40, 24}, 0, 1},
        {{13, 7}, {64, 64}, 0, 1},
        {{16, 16}, {48, 32}, 17, 2},  // alpha-weighted colours: one more step of float rounding
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> source = SmoothImage(c.from, c.alphaStep);
        std::vector<uint32_t> ours(size_t(c.to.x) * c.to.y), peer(ours.size());
        ASSERT_TRUE(ImgScaleImage(ours.data(), c.to, source.data(), c.from, 0.5f));
        // The zero strides mean tightly packed rows. Alpha is named as channel 3, the highest byte
        // of a pixel on a little-endian machine, so that the peer weights colours by alpha as
        // well.
        ASSERT_TRUE(stbir_resize_uint8_generic(
            reinterpret_cast<const unsigned char*>(source.data()), int(c.from.x), int(c.from.y), 0,
            reinterpret_cast<unsigned char*>(peer.data()), int(c.to.x), int(c.to.y), 0, 4, 3, 0,
            STBIR_EDGE_WRAP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR, nullptr));
        // Only the largest difference over all pixels and channels is judged, so one bad pixel is
        // enough to fail a case.
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            for (int ch = 0; ch < 4; ++ch)
                worst = std::max(worst, std::abs(Channel(ours[i], ch) - Channel(peer[i], ch)));
        EXPECT_LE(worst, c.tolerance) << c.from.x << "x" << c.from.y << " to " << c.to.x << "x" << c.to.y;
    }
}

}  // namespace
