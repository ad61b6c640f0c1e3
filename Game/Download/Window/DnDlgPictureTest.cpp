// Pictures, BC1 images, picture bars and patterns on small windows.
#include "Game/Download/Window/DnDlg.h"
#include "Game/Download/Window/DnDlgPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A PNG of RGBA bytes.
std::vector<uint8_t> Png(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

uint32_t Pixel(const CDnDlgWindow& w, uint32_t x, uint32_t y) {
    const uint8_t* p = &w.Bits()[(size_t(y) * w.PixelWidth() + x) * 3];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// One BC1 block: two RGB565 colours and 2-bit indices, row by row.
std::vector<uint8_t> Block(uint16_t c0, uint16_t c1, uint32_t indices) {
    return {uint8_t(c0),
            uint8_t(c0 >> 8),
            uint8_t(c1),
            uint8_t(c1 >> 8),
            uint8_t(indices),
            uint8_t(indices >> 8),
            uint8_t(indices >> 16),
            uint8_t(indices >> 24)};
}

TEST(DnDlgPictureTest, Bc1FourAndThreeColourBlocks) {
    // c0 > c1: four colours; index 2 is (2·c0 + c1) / 3.
    auto four = DnImageDecodeBc1(4, 4, Block(0xF800, 0x001F, 0xAAAAAAAA).data(), 8);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->argb[0], 0xFFAA0055u);
    // c0 <= c1: three colours and transparent for index 3.
    auto three = DnImageDecodeBc1(4, 4, Block(0x001F, 0xF800, 0xFFFFFFFF).data(), 8);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->argb[5] >> 24, 0u);
    // Too little data for the size.
    EXPECT_FALSE(DnImageDecodeBc1(8, 4, Block(0, 0, 0).data(), 8));
}

TEST(DnDlgPictureTest, ImageTwiceItsSizeDrawsAtScaleTwoAlignedToEight) {
    // Top row opaque red (index 0), the rest transparent (c0 <= c1, index 3).
    auto image = DnImageDecodeBc1(4, 4, Block(0xF800, 0xF800, 0xFFFFFF00).data(), 8);
    ASSERT_TRUE(image);
    CDnDlgWindow w(24, 10, 24, 10);
    w.AddControls({DnPanel(0, {0, 0, 24, 10}, 0xFF0000FF), DnImage(0, {3, 1, 13, 9}, image)});
    w.Paint();
    // Centred at (4, 1) and rounded down to (0, 0): rows 0 and 1 red over 8 columns.
    for (uint32_t x = 0; x < 24; ++x) {
        EXPECT_EQ(Pixel(w, x, 0), x < 8 ? 0xFF0000u : 0x0000FFu) << x;
        EXPECT_EQ(Pixel(w, x, 1), x < 8 ? 0xFF0000u : 0x0000FFu) << x;
        EXPECT_EQ(Pixel(w, x, 2), 0x0000FFu) << x;  // transparent rows keep the panel
    }
}

TEST(DnDlgPictureTest, PictureCoversTheRectangleAndBlendsByAlpha) {
    // 2 × 1: opaque red, half-transparent white.
    const std::vector<uint8_t> png = Png(2, 1, {255, 0, 0, 255, 255, 255, 255, 128});
    CDnDlgWindow w(8, 2, 8, 2);
    w.AddControls({DnPicture(0, {0, 0, 8, 2}, png.data(), png.size())});
    w.Paint();
    // Scaled by 4 (the larger ratio): the outer columns take the end colours.
    EXPECT_EQ(Pixel(w, 0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(w, 7, 1), 0x808080u);  // white at alpha 128 over black
    // Bilinear in between: the middle columns mix the two.
    const uint32_t middle = Pixel(w, 4, 0);
    EXPECT_GT(middle & 0xFF, 0u);
    EXPECT_LT(middle & 0xFF, 0x80u);
}

TEST(DnDlgPictureTest, UndecodablePictureDrawsNothing) {
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    CDnDlgWindow w(4, 4, 4, 4);
    w.AddControls({DnPicture(0, {0, 0, 4, 4}, junk, sizeof(junk))});
    EXPECT_EQ(w.Controls()[0].pixels, nullptr);
    w.Paint();
    EXPECT_EQ(Pixel(w, 1, 1), 0u);
}

TEST(DnDlgPictureTest, PictureBarFillsWithThePictureAndTheRestWithTheColour) {
    const std::vector<uint8_t> png = Png(1, 1, {0, 255, 0, 255});
    CDnDlgWindow w(10, 1, 10, 1);
    w.AddControls({DnPictureBar(7, {0, 0, 10, 1}, 0xFF0000FF, png.data(), png.size())});
    w.SetValue(7, 45);  // (10 · 45 + 50) / 100 = 5 columns
    w.Paint();
    for (uint32_t x = 0; x < 10; ++x)
        EXPECT_EQ(Pixel(w, x, 0), x < 5 ? 0x00FF00u : 0x0000FFu) << x;
}

TEST(DnDlgPictureTest, PatternRepeatsItsColoursInColumnsOfTheScale) {
    CDnDlgWindow w(6, 1, 12, 2);  // scale 2
    w.AddControls({DnPattern(0, {0, 0, 6, 1}, {0xFF111111, 0xFF222222, 0xFF333333})});
    w.Paint();
    const uint32_t expected[] = {0x111111, 0x111111, 0x222222, 0x222222, 0x333333, 0x333333,
                                 0x111111, 0x111111, 0x222222, 0x222222, 0x333333, 0x333333};
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 12; ++x)
            EXPECT_EQ(Pixel(w, x, y), expected[x]) << x;
}

}  // namespace
