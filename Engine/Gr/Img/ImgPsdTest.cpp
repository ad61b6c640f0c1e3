// PSD and raw files: channel placement, PackBits rows (run lengths kept to
// their rows), sections and compressions the probe refuses, round trips.
#include "Engine/Gr/Img/ImgPsd.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

void PutBe16(std::vector<uint8_t>& f, uint32_t v) {
    f.push_back(uint8_t(v >> 8));
    f.push_back(uint8_t(v));
}

void PutBe32(std::vector<uint8_t>& f, uint32_t v) {
    PutBe16(f, v >> 16);
    PutBe16(f, v & 0xFFFF);
}

// Header and empty sections up to and including the compression field.
std::vector<uint8_t> Header(uint32_t channels, uint32_t mode, Coord2u dims, uint32_t compression) {
    std::vector<uint8_t> f = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    PutBe16(f, channels);
    PutBe32(f, dims.y);
    PutBe32(f, dims.x);
    PutBe16(f, 8);
    PutBe16(f, mode);
    PutBe32(f, 0);
    PutBe32(f, 0);
    PutBe32(f, 0);
    PutBe16(f, compression);
    return f;
}

uint32_t ProbeFormat(const std::vector<uint8_t>& f) {
    uint32_t format, levels;
    Coord2u dims;
    return ImgPsdProbe(f.data(), f.size(), &format, &dims, &levels) ? format : uint32_t(GR_FORMATS);
}

TEST(ImgPsdTest, ProbeFormats) {
    struct Case {
        uint32_t channels, mode, compression;
        uint32_t format;
    };
    const Case cases[] = {
        {1, 1, 0, GR_FORMAT_L8},       {2, 1, 0, GR_FORMATS},         {3, 3, 0, GR_FORMAT_R8G8B8},
        {4, 3, 1, GR_FORMAT_A8R8G8B8}, {5, 3, 0, GR_FORMAT_A8R8G8B8}, {2, 3, 0, GR_FORMATS},
        {1, 2, 0, GR_FORMATS},  // indexed without its 768-byte palette
        {3, 3, 2, GR_FORMATS},  // zip
        {1, 4, 0, GR_FORMATS},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = Header(c.channels, c.mode, {2, 2}, c.compression);
        f.resize(f.size() + 64);
        EXPECT_EQ(ProbeFormat(f), c.format) << c.channels << " " << c.mode << " " << c.compression;
    }
    // Sections that run past the data.
    std::vector<uint8_t> f = Header(3, 3, {2, 2}, 0);
    BytePutBe32(&f[30], 1000);
    EXPECT_EQ(ProbeFormat(f), uint32_t(GR_FORMATS));
    std::vector<uint8_t> rle = Header(3, 3, {2, 200}, 1);
    EXPECT_EQ(ProbeFormat(rle), uint32_t(GR_FORMATS));  // row table missing
    for (size_t n = 0; n < 40; ++n)
        EXPECT_EQ(ProbeFormat(std::vector<uint8_t>(f.begin(), f.begin() + n)), uint32_t(GR_FORMATS)) << n;
}

TEST(ImgPsdTest, PackBitsRowsAndChannels) {
    // Five channels, 3 x 1: the first four are read into B, G, R... as red,
    // green, blue and alpha; the fifth is skipped but counted in the table.
    std::vector<uint8_t> f = Header(5, 3, {3, 1}, 1);
    const std::vector<std::vector<uint8_t>> rows = {
        {0xFE, 7},           // red: 7 repeated 3 times
        {2, 1, 2, 3},        // green: 3 literals
        {0x80, 5},           // blue: -128 repeats 129 times, cut at the row's end
        {0, 9, 0xFF, 4, 0},  // alpha: one literal, then 2 x 4, one extra byte ignored
        {0xFE, 1},
    };
    for (const auto& row : rows)
        PutBe16(f, uint32_t(row.size()));
    for (const auto& row : rows)
        f.insert(f.end(), row.begin(), row.end());
    ASSERT_EQ(ProbeFormat(f), uint32_t(GR_FORMAT_A8R8G8B8));
    uint8_t level[12];
    uint8_t* bits[1] = {level};
    ASSERT_TRUE(ImgPsdRead(f.data(), f.size(), GR_FORMAT_A8R8G8B8, {3, 1}, 1, bits, nullptr));
    const uint8_t want[12] = {5, 1, 7, 9, 5, 2, 7, 4, 5, 3, 7, 4};
    EXPECT_EQ(0, memcmp(level, want, sizeof(want)));
}

TEST(ImgPsdTest, ShortRawChannelsReadAsZeros) {
    std::vector<uint8_t> f = Header(3, 3, {2, 2}, 0);
    const uint8_t data[] = {1, 2, 3, 4, 5, 6};  // red whole, green half, blue none
    f.insert(f.end(), data, data + sizeof(data));
    uint8_t level[12];
    uint8_t* bits[1] = {level};
    ASSERT_TRUE(ImgPsdRead(f.data(), f.size(), GR_FORMAT_R8G8B8, {2, 2}, 1, bits, nullptr));
    const uint8_t want[12] = {0, 5, 1, 0, 6, 2, 0, 0, 3, 0, 0, 4};
    EXPECT_EQ(0, memcmp(level, want, sizeof(want)));
}

TEST(ImgPsdTest, WrittenFilesReadBack) {
    uint32_t palette[256];
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = 0xFF000000 | i * 0x070503;
    for (uint32_t format : {GR_FORMAT_A8R8G8B8, GR_FORMAT_R8G8B8, GR_FORMAT_L8, GR_FORMAT_P8}) {
        const Coord2u dims = {9, 4};
        const uint32_t bpp = ImgFmtGetBitCount(format) / 8;
        std::vector<uint8_t> pixels(size_t(dims.x) * dims.y * bpp);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 41 + 3);
        uint8_t* bits[1] = {pixels.data()};
        TArray<uint8_t> file;
        ASSERT_TRUE(ImgPsdWrite(bits, palette, format, dims, 1, &file));
        std::vector<uint8_t> f(file.begin(), file.end());
        ASSERT_EQ(ProbeFormat(f), format);
        std::vector<uint8_t> back(pixels.size());
        uint8_t* backBits[1] = {back.data()};
        uint32_t backPalette[256];
        ASSERT_TRUE(ImgPsdRead(f.data(), f.size(), format, dims, 1, backBits, backPalette));
        EXPECT_EQ(back, pixels) << format;
        if (format == GR_FORMAT_P8) {
            EXPECT_EQ(0, memcmp(backPalette, palette, sizeof(palette)));
        }
    }
}

TEST(ImgRawTest, WritesTheBarePixels) {
    uint8_t pixels[2 * 3 * 2] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    uint8_t* bits[1] = {pixels};
    TArray<uint8_t> file;
    ASSERT_TRUE(ImgRawWrite(bits, nullptr, GR_FORMAT_R5G6B5, {3, 2}, 1, &file));
    ASSERT_EQ(file.Count(), 12u);
    EXPECT_EQ(0, memcmp(file.Ptr(), pixels, 12));
    uint32_t palette[256] = {};
    EXPECT_FALSE(ImgRawWrite(bits, palette, GR_FORMAT_P8, {3, 2}, 1, &file));
}

}  // namespace
