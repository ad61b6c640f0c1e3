// DDS files: level counts the probe settles on, pixel layouts written and
// probed again, cube maps, and the refusals.
#include "Engine/Gr/Img/ImgDds.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds an image, writes it as a DDS file and returns the file's bytes. The fill depends on the
// level as well as the byte position, so neighbouring levels start with different values.
std::vector<uint8_t> Write(uint32_t format, Coord2u dims, uint32_t levels) {
    ImgLevelTable bits = ImgMemAlloc(format, dims, levels, nullptr);
    for (uint32_t i = 0; i < levels; ++i) {
        const uint64_t size = ImgCalcFormatLevelSize(format, dims, i);
        for (uint64_t b = 0; b < size; ++b)
            bits[i][b] = uint8_t(b * 7 + i);
    }
    TArray<uint8_t> out;
    EXPECT_TRUE(ImgDdsWrite(bits, nullptr, format, dims, levels, &out));
    ImgMemFree(bits);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Probes a file held in a vector and drops the dimensions. Tests that do not care about the kind
// leave it out, and a local takes it.
uint32_t Probe(const std::vector<uint8_t>& f, uint32_t* format, uint32_t* levels, uint32_t* kind = nullptr) {
    Coord2u dims;
    uint32_t k;
    return ImgDdsProbeKind(f.data(), f.size(), format, &dims, levels, kind ? kind : &k);
}

TEST(ImgDdsTest, WrittenFormatsProbeAgain) {
    struct Case {
        uint32_t format;
        uint32_t pfFlags;
    };
    // The flags expected at byte 80: 0x40 is colour, 0x1 added to it is an alpha channel, 0x2 is
    // alpha alone, 0x20000 is luminance, 0x80000 is signed and 0x4 is a FourCC.
    const Case cases[] = {
        {GR_FORMAT_A8R8G8B8, 0x41}, {GR_FORMAT_X8R8G8B8, 0x40}, {GR_FORMAT_R8G8B8, 0x40},
        {GR_FORMAT_R5G6B5, 0x40},   {GR_FORMAT_X1R5G5B5, 0x40}, {GR_FORMAT_A1R5G5B5, 0x41},
        {GR_FORMAT_A4R4G4B4, 0x41}, {GR_FORMAT_L8, 0x20000},    {GR_FORMAT_A8, 0x2},
        {GR_FORMAT_A8L8, 0x20001},  {GR_FORMAT_V8U8, 0x80000},  {GR_FORMAT_DXT1, 0x4},
        {GR_FORMAT_DXT3, 0x4},      {GR_FORMAT_DXT5, 0x4},      {GR_FORMAT_DXTN, 0x4},
    };
    for (const Case& c : cases) {
        // Three levels are fewer than the full chain of five for 16 x 8, so the count checked
        // below must come from the file and not from the dimensions.
        const std::vector<uint8_t> f = Write(c.format, {16, 8}, 3);
        EXPECT_EQ(ByteGetLe32(&f[80]), c.pfFlags) << c.format;
        EXPECT_EQ(ByteGetLe32(&f[8]) & 0x20000, 0x20000u);
        uint32_t format, levels;
        ASSERT_TRUE(Probe(f, &format, &levels)) << c.format;
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(levels, 3u);
    }
    ImgLevelTable bits = nullptr;
    TArray<uint8_t> out;
    uint32_t palette[256] = {};
    // The null level table is never read, because a paletted format is refused first.
    EXPECT_FALSE(ImgDdsWrite(bits, palette, GR_FORMAT_P8, {4, 4}, 1, &out));
}

TEST(ImgDdsTest, LevelCountFollowsTheData) {
    // Ten levels flagged, data for seven.
    std::vector<uint8_t> f = Write(GR_FORMAT_A8R8G8B8, {512, 512}, 10);
    uint64_t seven = 128;
    for (uint32_t i = 0; i < 7; ++i)
        seven += ImgCalcFormatLevelSize(GR_FORMAT_A8R8G8B8, {512, 512}, i);
    // Level 7 is 4 x 4 pixels, 64 bytes. The three extra bytes do not complete it, so the count
    // must stay at seven.
    f.resize(seven + 3);
    uint32_t format, levels;
    ASSERT_TRUE(Probe(f, &format, &levels));
    EXPECT_EQ(levels, 7u);

    // A mip count beyond the chain is cut to it.
    std::vector<uint8_t> g = Write(GR_FORMAT_DXT1, {256, 256}, 9);
    // 256 is 2 to the power of 8, so the full chain has 8 + 1 = 9 levels and the 12 written here
    // is too many.
    BytePutLe32(&g[28], 12);
    ASSERT_TRUE(Probe(g, &format, &levels));
    EXPECT_EQ(levels, 9u);

    // A 120-byte header puts the levels at byte 124.
    std::vector<uint8_t> h = Write(GR_FORMAT_L8, {4, 4}, 1);
    // The file was written with a 124-byte header. Changing the size alone moves the start of the
    // level back by four bytes, from 128 to 124, and the comparison below expects the read to
    // follow it.
    BytePutLe32(&h[4], 120);
    ASSERT_TRUE(Probe(h, &format, &levels));
    uint8_t level[16];
    uint8_t* bits[1] = {level};
    ASSERT_TRUE(ImgDdsRead(h.data(), h.size(), GR_FORMAT_L8, {4, 4}, 1, bits, nullptr));
    EXPECT_EQ(0, memcmp(level, &h[124], 16));
}

TEST(ImgDdsTest, Refusals) {
    const std::vector<uint8_t> good = Write(GR_FORMAT_DXT5, {8, 8}, 1);
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // Each case overwrites one 32-bit field of a file that is otherwise accepted, so the refusal
    // is due to that field. The second case leaves the DXT5 code in place while its flag goes, and
    // 0x7C00 lacks one of the six face bits.
    const Case cases[] = {
        {"unknown FourCC", 84, 'D' | 'X' << 8 | 'T' << 16 | '9' << 24},
        {"FourCC without its flag", 80, 0x40},
        {"header size 100", 4, 100},
        {"header size beyond the data", 4, 0x10000},
        {"required flags missing", 8, 0x1},
        {"mip count 0 when flagged", 8, 0x81007 | 0x20000},
        {"pixel format size", 76, 24},
        {"cube without every face", 112, 0x200 | 0x7C00},
        {"width 0", 16, 0},
        {"width too large", 16, 1u << 20},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = good;
        BytePutLe32(&f[c.offset], c.value);
        uint32_t format, levels;
        EXPECT_FALSE(Probe(f, &format, &levels)) << c.what;
    }
    // Each shorter prefix must fail: below 128 bytes for its length, and from there on because its
    // one level is incomplete.
    for (size_t n = 0; n < good.size(); ++n) {
        uint32_t format, levels;
        EXPECT_FALSE(Probe(std::vector<uint8_t>(good.begin(), good.begin() + n), &format, &levels)) << n;
    }
}

TEST(ImgDdsTest, CubeMaps) {
    const Coord2u dims = {8, 8};
    const uint32_t levels = 4;
    uint64_t chain = 0;
    // The four levels hold 64, 16, 4 and 1 pixels, so a chain is 85 * 4 = 340 bytes.
    for (uint32_t i = 0; i < levels; ++i)
        chain += ImgCalcFormatLevelSize(GR_FORMAT_A8R8G8B8, dims, i);
    std::vector<uint8_t> f = Write(GR_FORMAT_A8R8G8B8, dims, levels);
    f.resize(128 + 6 * chain);
    // Each byte carries its face number times 40 plus a small running value, so a face read from
    // the wrong place shows up.
    for (uint64_t i = 128; i < f.size(); ++i)
        f[i] = uint8_t((i - 128) / chain * 40 + i % 7);
    BytePutLe32(&f[112], 0x200 | 0xFC00);
    uint32_t format, count, kind;
    ASSERT_TRUE(Probe(f, &format, &count, &kind));
    EXPECT_EQ(kind, uint32_t(DDS_KIND_CUBE));
    ImgCubeTable cube = ImgMemAllocCube(format, dims, levels);
    ASSERT_TRUE(ImgDdsReadCube(f.data(), f.size(), format, dims, levels, cube));
    // Face 1 starts at byte 128 + 340 = 468, so its first byte is 40 + 468 % 7 = 46.
    for (uint32_t face = 0; face < 6; ++face)
        EXPECT_EQ(cube[face][0][0], uint8_t(face * 40 + (128 + face * chain) % 7)) << face;
    // The plain reader takes the first face's chain.
    ImgLevelTable plain = ImgMemAlloc(format, dims, levels, nullptr);
    ASSERT_TRUE(ImgDdsRead(f.data(), f.size(), format, dims, levels, plain, nullptr));
    // 256 bytes are the whole top level, 8 * 8 pixels of 4 bytes.
    EXPECT_EQ(0, memcmp(plain[0], &f[128], 256));
    // Five faces' worth of data: the cube reader refuses the file.
    f.resize(128 + 5 * chain);
    // The probe would still accept this file, as it measures one chain; the refusal comes from the
    // check of all six.
    EXPECT_FALSE(ImgDdsReadCube(f.data(), f.size(), format, dims, levels, cube));
    ImgMemFree(plain);
    ImgMemFree(cube);
}

}  // namespace
