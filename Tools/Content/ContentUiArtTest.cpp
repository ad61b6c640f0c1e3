/*
 * Checks chosen pixels of the drawn UI art against the shapes they should hit or miss, then that
 * the encoded files are not empty and repeat byte for byte.
 */
#include "Tools/Content/ContentUiArt.h"

#include <gtest/gtest.h>

namespace {

uint32_t Alpha(uint32_t argb) {
    return argb >> 24;
}

TEST(ContentUiArtTest, TheBulletIsADotInItsSquare) {
    const std::vector<uint32_t> px = ContentUiArtPixels(0, 16, 16);
    // The centre of pixel (8, 8) is about 0.7 pixels from the middle, well within the dot's radius
    // of 4.5.
    EXPECT_EQ(Alpha(px[8 * 16 + 8]), 255u);
    for (uint32_t corner : {0u, 15u, 15u * 16, 16u * 16 - 1})
        EXPECT_EQ(Alpha(px[corner]), 0u);
}

TEST(ContentUiArtTest, ThreeIconsOfTheirOwnColourAndAnEmptyFourth) {
    const std::vector<uint32_t> px = ContentUiArtPixels(1, 256, 64);
    // A point of each icon's face beside its mark: opaque, each its own colour.
    uint32_t faces[3];
    for (uint32_t i = 0; i < 3; ++i) {
        // Point (20, 40) of a square lies inside both the disc and the triangle, yet clear of all
        // three marks.
        faces[i] = px[size_t(40) * 256 + i * 64 + 20];
        EXPECT_EQ(Alpha(faces[i]), 255u) << i;
        EXPECT_EQ(Alpha(px[size_t(1) * 256 + i * 64 + 1]), 0u) << "the corner of icon " << i;
    }
    EXPECT_NE(faces[0], faces[1]);
    EXPECT_NE(faces[1], faces[2]);
    // ASSERT ends the test at the first wrong pixel, where EXPECT could report 4096 of them.
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 192; x < 256; ++x)
            ASSERT_EQ(Alpha(px[size_t(y) * 256 + x]), 0u);
}

TEST(ContentUiArtTest, TheFilesAreTheSameEachTime) {
    for (unsigned i = 0; i < CONTENT_UI_ARTS; ++i) {
        const std::vector<uint8_t> a = ContentMakeUiArt(i), b = ContentMakeUiArt(i);
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, b);
    }
    EXPECT_TRUE(ContentMakeUiArt(CONTENT_UI_ARTS).empty());
}

}  // namespace
