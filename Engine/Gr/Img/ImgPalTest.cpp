/*
 * Checks the inverse palette lookup and the alpha test from outside, using palettes built by hand.
 * The two helpers form a key and an A8R8G8B8 entry from the same 5:6:5 channels, so a test can
 * look up exactly the colour it stored. Each inverse that is built is freed in the test that built
 * it.
 */
#include "Engine/Gr/Img/ImgPal.h"

#include "Engine/Gr/Img/ImgPrec.h"

#include <gtest/gtest.h>


namespace {

uint32_t Key565(uint32_t r5, uint32_t g6, uint32_t b5) {
    return r5 << 11 | g6 << 5 | b5;
}

uint32_t Argb565(uint32_t alpha, uint32_t r5, uint32_t g6, uint32_t b5) {
    return alpha << 24 | ImgPrecUp5(r5) << 16 | ImgPrecUp6(g6) << 8 | ImgPrecUp5(b5);
}

TEST(ImgPal, OpaqueEntriesOfRepresentableColoursMapToThemselves) {
    uint32_t palette[IMG_PAL_ENTRIES];
    uint32_t keys[IMG_PAL_ENTRIES];
    for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i) {
        // Distinct 5:6:5 colours.
        keys[i] = (i * 2654435761u >> 16) & 0xFFFF;
        // The channels are widened with the same functions ImgPalCreateInverse applies to a key,
        // so each entry lies at distance 0 from its own key and no other entry can tie with it.
        palette[i] = Argb565(255, keys[i] >> 11, (keys[i] >> 5) & 0x3F, keys[i] & 0x1F);
    }
    uint8_t* inverse = ImgPalCreateInverse(palette);
    for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i)
        EXPECT_EQ(inverse[keys[i]], i) << i;
    // With equal alpha everywhere, the strict comparison in the search for the transparent entry
    // never leaves index 0.
    EXPECT_EQ(inverse[IMG_PAL_INVERSE_TRANSPARENT], 0);
    ImgPalFreeInverse(inverse);
}

TEST(ImgPal, EqualColoursMapToTheLowerIndexAndTransparentEntriesAreSkipped) {
    uint32_t palette[IMG_PAL_ENTRIES];
    for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i)
        palette[i] = 0xFF000000u;  // opaque black
    palette[3] = Argb565(255, 31, 0, 0);
    palette[9] = Argb565(255, 31, 0, 0);
    palette[4] = Argb565(0, 0, 63, 0);    // green but transparent: not a candidate
    palette[200] = Argb565(0, 0, 0, 31);  // transparent too
    palette[10] = Argb565(0, 0, 0, 0);
    uint8_t* inverse = ImgPalCreateInverse(palette);
    // Entries 3 and 9 are both at distance 0. A cell's list runs from high to low index and a tie
    // replaces the best so far, so 3 wins.
    EXPECT_EQ(inverse[Key565(31, 0, 0)], 3);
    EXPECT_NE(inverse[Key565(0, 63, 0)], 4);
    EXPECT_EQ(inverse[Key565(0, 0, 0)], 0);
    EXPECT_EQ(inverse[IMG_PAL_INVERSE_TRANSPARENT], 4);  // first of the smallest alpha
    ImgPalFreeInverse(inverse);

    // With entry 4 opaque again, alpha 0 is left at 10 and 200, and the first one counts.
    palette[4] = 0xFF000000u;
    inverse = ImgPalCreateInverse(palette);
    EXPECT_EQ(inverse[IMG_PAL_INVERSE_TRANSPARENT], 10);
    ImgPalFreeInverse(inverse);
}

// With no entry of alpha 128 or more, colours still map to the nearest entry.
TEST(ImgPal, PaletteWithoutOpaqueEntriesStillMapsEveryColour) {
    uint32_t palette[IMG_PAL_ENTRIES];
    for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i)
        palette[i] = 0x10000000u;  // black, alpha 16
    palette[77] = 0x10FFFFFFu;
    uint8_t* inverse = ImgPalCreateInverse(palette);
    EXPECT_EQ(inverse[0xFFFF], 77);
    EXPECT_EQ(inverse[0], 0);
    ImgPalFreeInverse(inverse);
}

TEST(ImgPal, HasAlpha) {
    uint32_t palette[IMG_PAL_ENTRIES];
    for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i)
        palette[i] = 0xFF000000u | i;
    EXPECT_EQ(ImgPalHasAlpha(palette), 0u);
    palette[255] = 0xFE000000u;
    EXPECT_EQ(ImgPalHasAlpha(palette), 1u);
}

TEST(ImgPalDeathTest, FreeOfNullIsFatal) {
    EXPECT_EXIT(ImgPalFreeInverse(nullptr), testing::ExitedWithCode(1), "inverse");
}

}  // namespace
