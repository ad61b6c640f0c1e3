// TGA files: the probe's format table and refusals, the colour map, the
// run-length coder's packets, orientation, short coded data and round trips.
#include "Engine/Gr/Img/ImgTga.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The vector grows first and the copy fills its new tail, so bytes must be a different vector from
// f and must not be empty: with nothing to add, the index would be one past the end.
void Append(std::vector<uint8_t>& f, const std::vector<uint8_t>& bytes) {
    f.resize(f.size() + bytes.size());
    memcpy(&f[f.size() - bytes.size()], bytes.data(), bytes.size());
}

// Builds the 18-byte header alone. The vector starts as zeros, so the image ID length in byte 0
// and the colour map fields in bytes 3 to 7 stay 0, and callers can append pixel data directly at
// offset 18. The low four bits of the descriptor count alpha bits, and 0x10 and 0x20 give the
// pixel and row order.
std::vector<uint8_t> Header(uint32_t type, uint32_t depth, uint32_t descriptor, Coord2u dims, uint32_t mapType = 0) {
    std::vector<uint8_t> f(18);
    f[1] = uint8_t(mapType);
    f[2] = uint8_t(type);
    BytePutLe16(&f[12], uint16_t(dims.x));
    BytePutLe16(&f[14], uint16_t(dims.y));
    f[16] = uint8_t(depth);
    f[17] = uint8_t(descriptor);
    return f;
}

// GR_FORMATS stands for a refused file, so one comparison covers both outcomes. The outputs are
// uninitialised and format is read only after the probe has succeeded.
uint32_t ProbeFormat(const std::vector<uint8_t>& f) {
    uint32_t format, levels;
    Coord2u dims;
    return ImgTgaProbe(f.data(), f.size(), &format, &dims, &levels) ? format : uint32_t(GR_FORMATS);
}

TEST(ImgTgaTest, ProbeFormats) {
    struct Case {
        uint32_t type, depth, descriptor;
        uint32_t format;
    };
    // The alpha bits in the descriptor must suit the depth: 16 bits with 1 alpha bit is A1R5G5B5
    // and with 0 is X1R5G5B5, while 24 bits with 8 alpha bits is refused. The type 1 case is
    // refused because its header announces no colour map.
    const Case cases[] = {
        {2, 32, 0, GR_FORMAT_A8R8G8B8}, {2, 32, 8, GR_FORMAT_A8R8G8B8}, {2, 24, 0, GR_FORMAT_R8G8B8},
        {2, 24, 8, GR_FORMATS},         {2, 16, 1, GR_FORMAT_A1R5G5B5}, {2, 16, 0, GR_FORMAT_X1R5G5B5},
        {2, 15, 1, GR_FORMAT_X1R5G5B5}, {3, 8, 8, GR_FORMAT_A8},        {3, 8, 0, GR_FORMAT_L8},
        {2, 8, 0, GR_FORMAT_L8},        {3, 16, 0, GR_FORMATS},         {10, 32, 8, GR_FORMAT_A8R8G8B8},
        {4, 8, 0, GR_FORMATS},          {2, 32, 9, GR_FORMATS},         {1, 8, 0, GR_FORMATS},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = Header(c.type, c.depth, c.descriptor, {2, 2});
        // 16 bytes hold 2 x 2 pixels at the largest depth, 32 bits, so a refusal here comes from
        // the format and not from missing pixels.
        f.resize(f.size() + 2 * 2 * 4);
        EXPECT_EQ(ProbeFormat(f), c.format) << c.type << " " << c.depth << " " << c.descriptor;
    }
}

TEST(ImgTgaTest, ProbeChecksSizesAndFooter) {
    std::vector<uint8_t> f = Header(2, 24, 0, {3, 2});
    // 3 x 2 pixels of 3 bytes take 18 bytes after the 18-byte header, so this is the smallest file
    // that passes.
    f.resize(18 + 18);
    EXPECT_EQ(ProbeFormat(f), uint32_t(GR_FORMAT_R8G8B8));
    f.pop_back();
    EXPECT_EQ(ProbeFormat(f), uint32_t(GR_FORMATS));  // pixels cut
    f.push_back(0);
    // A footer in lower case counts as one and must leave the pixels whole.
    std::vector<uint8_t> footer(26);
    // The signature starts after two 4-byte offsets. It has 17 characters, and the 18th byte
    // copied is the terminating zero.
    memcpy(&footer[8], "truevision-xfile.", 18);
    std::vector<uint8_t> g = f;
    Append(g, footer);
    EXPECT_EQ(ProbeFormat(g), uint32_t(GR_FORMAT_R8G8B8));
    // Only 17 pixel bytes come before the footer. The file as a whole is longer than 36 bytes, so
    // the probe must leave the footer out when it counts pixel data.
    std::vector<uint8_t> cut(g.begin(), g.begin() + 18 + 17);
    Append(cut, footer);
    EXPECT_EQ(ProbeFormat(cut), uint32_t(GR_FORMATS));
    // The first footer field is the offset of the extension area. The pixels occupy bytes 18 to
    // 35, so an offset of 20 would cut them short.
    BytePutLe32(&g[g.size() - 26], 20);  // extension area inside the pixels
    EXPECT_EQ(ProbeFormat(g), uint32_t(GR_FORMATS));
    std::vector<uint8_t> zero = Header(2, 24, 0, {0, 2});
    EXPECT_EQ(ProbeFormat(zero), uint32_t(GR_FORMATS));
}

TEST(ImgTgaTest, ColorMap) {
    uint32_t palette[256];
    std::vector<uint8_t> map(20 * 3);
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = uint8_t(i);
    // The map holds just the 20 entries present, so its first three bytes belong to palette entry
    // 10, not entry 0. Entries 10 to 29 are filled and the others become opaque black.
    ImgTgaDecodeColorMap(palette, map.data(), 10, 20, 24);
    for (uint32_t i = 0; i < 256; ++i) {
        if (i < 10 || i >= 30) {
            ASSERT_EQ(palette[i], 0xFF000000u) << i;
        }
    }
    // Map bytes 0, 1, 2 are blue, green, red, and a 24-bit entry gets full alpha.
    EXPECT_EQ(palette[10], 0xFF020100u);
    const uint8_t map16[4] = {0xFF, 0x7F, 0x1F, 0x80};  // white without alpha bit, blue with it
    ImgTgaDecodeColorMap(palette, map16, 0, 2, 16);
    EXPECT_EQ(palette[0], 0x00FFFFFFu);
    EXPECT_EQ(palette[1], 0xFF0000FFu);
    // The same bytes 0xFF 0x7F read as a 15-bit entry have no alpha bit, so the entry becomes
    // opaque where the 16-bit reading gave alpha 0.
    ImgTgaDecodeColorMap(palette, map16, 0, 2, 15);
    EXPECT_EQ(palette[0], 0xFFFFFFFFu);
}

std::vector<uint8_t> Encode(const std::vector<uint8_t>& pixels, uint32_t bpp, Coord2u dims) {
    // Even one packet per pixel costs one header byte plus the pixel, at most twice the input. The
    // buffer is therefore never filled, which matters because a result equal to the room means
    // failure.
    std::vector<uint8_t> out(2 * pixels.size() + 8);
    out.resize(ImgTgaEncodeRle(out.data(), out.data() + out.size(), pixels.data(), bpp, dims));
    return out;
}

TEST(ImgTgaTest, RunLengthPackets) {
    // The top bit of a packet header marks a run and the low seven bits hold the count less one,
    // so 0x81 is a run of two.
    EXPECT_EQ(Encode({7, 7}, 1, {2, 1}), (std::vector<uint8_t>{0x81, 7}));
    // A packet covers at most 128 pixels, so 200 splits into 128 (0x80 + 127 = 0xFF) and 72 (0x80
    // + 71 = 0xC7).
    std::vector<uint8_t> runs = Encode(std::vector<uint8_t>(200, 9), 1, {200, 1});
    EXPECT_EQ(runs, (std::vector<uint8_t>{0xFF, 9, 0xC7, 9}));
    EXPECT_EQ(Encode({1, 2, 3}, 1, {3, 1}), (std::vector<uint8_t>{2, 1, 2, 3}));
    // Bottom row first, runs across the row end.
    EXPECT_EQ(Encode({6, 5, 6, 6}, 1, {2, 2}), (std::vector<uint8_t>{0x82, 6, 0, 5}));
    // Three different pixels need a header and three bytes, 4 in all. With room for 3 the coder
    // returns 3, the value that reports no fit.
    uint8_t room[3];
    const std::vector<uint8_t> pixels = {1, 2, 3};
    EXPECT_EQ(ImgTgaEncodeRle(room, room + 3, pixels.data(), 1, {3, 1}), 3u);
}

std::vector<uint8_t> Read(const std::vector<uint8_t>& f, uint32_t format, Coord2u dims, uint32_t bpp) {
    // The 0xAA fill makes pixels the reader leaves unwritten differ from the zeros expected for
    // missing data.
    std::vector<uint8_t> level(size_t(dims.x) * dims.y * bpp, 0xAA);
    uint8_t* bits[1] = {level.data()};
    EXPECT_TRUE(ImgTgaRead(f.data(), f.size(), format, dims, 1, bits, nullptr));
    return level;
}

TEST(ImgTgaTest, OrientationAndShortCodedData) {
    // Rows in the file: 1 2 then 3 4.
    for (uint32_t descriptor : {0x00, 0x10, 0x20, 0x30}) {
        std::vector<uint8_t> f = Header(3, 8, descriptor, {2, 2});
        Append(f, {1, 2, 3, 4});
        const std::vector<uint8_t> level = Read(f, GR_FORMAT_L8, {2, 2}, 1);
        // Indexed by descriptor >> 4: bit 0 means pixels run right to left, bit 1 means the top
        // row comes first. With neither set, the file's first row 1 2 is the bottom one, giving 3
        // 4 1 2.
        static const uint8_t kWant[4][4] = {{3, 4, 1, 2}, {4, 3, 2, 1}, {1, 2, 3, 4}, {2, 1, 4, 3}};
        EXPECT_EQ(0, memcmp(level.data(), kWant[descriptor >> 4], 4)) << descriptor;
    }
    // A coded file that ends early: the rest reads as zeros.
    std::vector<uint8_t> f = Header(11, 8, 0x20, {3, 2});
    // A run of two 9s, then a raw packet that promises three pixels and carries one.
    Append(f, {0x81, 9, 0x02, 5});
    EXPECT_EQ(Read(f, GR_FORMAT_L8, {3, 2}, 1), (std::vector<uint8_t>{9, 9, 5, 0, 0, 0}));
    // A packet longer than the image stops at its end.
    std::vector<uint8_t> g = Header(11, 8, 0x20, {2, 1});
    Append(g, {0xFF, 4});
    EXPECT_EQ(Read(g, GR_FORMAT_L8, {2, 1}, 1), (std::vector<uint8_t>{4, 4}));
}

TEST(ImgTgaTest, WrittenFilesReadBack) {
    for (uint32_t format : {GR_FORMAT_A8R8G8B8, GR_FORMAT_A1R5G5B5, GR_FORMAT_R8G8B8, GR_FORMAT_X1R5G5B5,
                            GR_FORMAT_L8, GR_FORMAT_A8, GR_FORMAT_P8}) {
        // Flat images repeat one pixel and must come out run-length coded. In the others
        // neighbouring pixels differ, so coding would only add headers and the plain form must be
        // kept.
        for (bool flat : {false, true}) {
            const Coord2u dims = {11, 7};
            const uint32_t bpp = ImgFmtGetBitCount(format) / 8;
            std::vector<uint8_t> pixels(size_t(dims.x) * dims.y * bpp);
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = flat ? uint8_t(i % bpp * 50) : uint8_t(i * 29 + i / 5);
            uint32_t palette[256];
            // Entry 3 has alpha 0x80, which a map of 24-bit entries would lose. This is why byte
            // 7, the map's entry size, must be 32 below.
            for (uint32_t i = 0; i < 256; ++i)
                palette[i] = (i == 3 ? 0x80000000 : 0xFF000000) | i * 0x010101;
            uint8_t* bits[1] = {pixels.data()};
            TArray<uint8_t> file;
            ASSERT_TRUE(ImgTgaWrite(bits, palette, format, dims, 1, &file));
            // The coded image types 9, 10 and 11 are the plain types 1, 2 and 3 with 8 added.
            EXPECT_EQ((file[2] & 8) != 0, flat) << format;
            EXPECT_EQ(0, memcmp(file.Ptr() + file.Count() - 18, "TRUEVISION-XFILE.", 18));
            std::vector<uint8_t> f(file.begin(), file.end());
            ASSERT_EQ(ProbeFormat(f), format);
            std::vector<uint8_t> back(pixels.size());
            uint8_t* backBits[1] = {back.data()};
            uint32_t backPalette[256];
            ASSERT_TRUE(ImgTgaRead(f.data(), f.size(), format, dims, 1, backBits, backPalette));
            EXPECT_EQ(back, pixels) << format;
            if (format == GR_FORMAT_P8) {
                EXPECT_EQ(file[7], 32);
                EXPECT_EQ(0, memcmp(backPalette, palette, sizeof(palette)));
            }
        }
    }
    TArray<uint8_t> file;
    uint8_t pixel[4] = {};
    uint8_t* bits[1] = {pixel};
    // The writer refuses R5G6B5, and also more than one level.
    EXPECT_FALSE(ImgTgaWrite(bits, nullptr, GR_FORMAT_R5G6B5, {1, 1}, 1, &file));
    EXPECT_FALSE(ImgTgaWrite(bits, nullptr, GR_FORMAT_A8R8G8B8, {1, 1}, 2, &file));
}

}  // namespace
