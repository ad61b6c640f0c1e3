// The JPEG writer: argument refusals, and files that an independent decoder
// (stb_image) reads back close to the pixels written.
#include "Engine/Gr/Img/ImgJpeg.h"

#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(ImgJpegTest, RefusesWithoutTouchingTheArray) {
    uint32_t pixels[4] = {};
    uint8_t* bits[1] = {reinterpret_cast<uint8_t*>(pixels)};
    TArray<uint8_t> out;
    // One byte is put in beforehand so that a refusal which cleared the array would show as well
    // as one which added to it.
    out.Add(0x55);
    struct Case {
        uint32_t format;
        Coord2u dims;
        uint32_t levels;
    };
    // Each row breaks one condition of ImgJpegSave: the format, the dims or the level count. Dims
    // are refused up front only when both are 0.
    const Case cases[] = {
        {GR_FORMAT_A8R8G8B8, {2, 2}, 1},
        {GR_FORMAT_R8G8B8, {2, 2}, 1},
        {GR_FORMAT_X8R8G8B8, {0, 0}, 1},
        {GR_FORMAT_X8R8G8B8, {2, 2}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ImgJpegSave(bits, nullptr, c.format, c.dims, c.levels, &out)) << c.format;
        EXPECT_EQ(out.Count(), 1u);
    }
    // A 1 x 0 image reaches the encoder, which refuses it.
    EXPECT_FALSE(ImgJpegSave(bits, nullptr, GR_FORMAT_X8R8G8B8, {1, 0}, 1, &out));
}

TEST(ImgJpegTest, PhotoLikeImagesDecodeClose) {
    for (const ImgTestImage& source : ImgTestMakeImageSet({96, 64})) {
        if (source.name == "noise" || source.name == "alpha edges")
            continue;  // no photograph looks like these
        std::vector<uint32_t> pixels = source.argb;
        for (uint32_t& p : pixels)
            p &= 0x00FFFFFF;  // the unused byte of X8R8G8B8 is ignored
        uint8_t* bits[1] = {reinterpret_cast<uint8_t*>(pixels.data())};
        TArray<uint8_t> out;
        ASSERT_TRUE(ImgJpegSave(bits, nullptr, GR_FORMAT_X8R8G8B8, source.dims, 1, &out)) << source.name;
        ASSERT_GT(out.Count(), 4u);
        // FF D8 is the start-of-image marker that opens every JPEG file.
        EXPECT_EQ(out[0], 0xFF);
        EXPECT_EQ(out[1], 0xD8);
        ImgTestImage decoded;
        ASSERT_TRUE(ImgTestStbDecode(out.Ptr(), out.Count(), &decoded)) << source.name;
        ASSERT_EQ(decoded.dims.x, source.dims.x);
        ASSERT_EQ(decoded.dims.y, source.dims.y);
        const double psnr = ImgTestPsnr(decoded.argb, source.argb, false);
        // Images with .png in their name get the lower limit of 30 dB; the rest of the set has to
        // reach 38 dB.
        EXPECT_GT(psnr, source.name.find(".png") != std::string::npos ? 30.0 : 38.0) << source.name;

        // The same colours in the device's read-back order (red first, any
        // alpha) give the same file.
        std::vector<uint32_t> swapped = source.argb;
        // Exchanges the lowest and third bytes and keeps green and alpha: 0x80102030 becomes
        // 0x80302010. The alpha of the source is left in, while the first run had it cleared, so
        // equal files also prove that the fourth byte has no influence.
        for (uint32_t& p : swapped)
            p = (p & 0xFF00FF00) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
        uint8_t* swappedBits[1] = {reinterpret_cast<uint8_t*>(swapped.data())};
        TArray<uint8_t> same;
        ASSERT_TRUE(ImgJpegSave(swappedBits, nullptr, GR_FORMAT_A8B8G8R8, source.dims, 1, &same)) << source.name;
        ASSERT_EQ(same.Count(), out.Count()) << source.name;
        EXPECT_EQ(memcmp(same.Ptr(), out.Ptr(), out.Count()), 0) << source.name;
    }
}

// Output beyond one 65536-byte step makes the encoder ask for more room in the middle of the file.
// The array may move when it grows, so a write position left pointing at the old storage would
// spoil the result, and the decoder would be likely to notice.
TEST(ImgJpegTest, LargeImagesGrowTheOutput) {
    const Coord2u dims = {700, 500};
    std::vector<uint32_t> pixels(size_t(dims.x) * dims.y);
    uint32_t seed = 3;
    for (uint32_t& p : pixels) {
        // A linear congruential step in wrapping 32-bit arithmetic makes noise, which compresses
        // badly and so gives a large file. The shift drops the weak low bits and leaves the unused
        // top byte 0.
        seed = seed * 1664525 + 1013904223;
        p = seed >> 8;
    }
    uint8_t* bits[1] = {reinterpret_cast<uint8_t*>(pixels.data())};
    TArray<uint8_t> out;
    ASSERT_TRUE(ImgJpegSave(bits, nullptr, GR_FORMAT_X8R8G8B8, dims, 1, &out));
    EXPECT_GT(out.Count(), 65536u);
    ImgTestImage decoded;
    ASSERT_TRUE(ImgTestStbDecode(out.Ptr(), out.Count(), &decoded));
    EXPECT_EQ(decoded.dims.x, dims.x);
}

}  // namespace
