// PCX and DCX files: the coder's bytes, planes and runs cut at line ends,
// the probes' refusals, mip chains as pages, and round trips.
#include "Engine/Gr/Img/ImgPcx.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Codes one image and returns the file. The pixels are copied because the level table holds
// non-const pointers. EXPECT is used because the fatal ASSERT macros need a function that returns
// void.
std::vector<uint8_t> WritePcx(uint32_t format, Coord2u dims, const std::vector<uint8_t>& pixels,
                              const uint32_t* palette = nullptr) {
    std::vector<uint8_t> copy = pixels;
    uint8_t* bits[1] = {copy.data()};
    TArray<uint8_t> out;
    EXPECT_TRUE(ImgPcxWrite(bits, palette, format, dims, 1, &out));
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Returns the probed format, or GR_FORMATS to stand for a refusal.
uint32_t ProbePcx(const std::vector<uint8_t>& f) {
    uint32_t format, levels;
    Coord2u dims;
    return ImgPcxProbe(f.data(), f.size(), &format, &dims, &levels) ? format : uint32_t(GR_FORMATS);
}

TEST(ImgPcxTest, CodedBytes) {
    // One byte that looks like a run header, then a stretch longer than the maximum run.
    std::vector<uint8_t> line = {0xC5};
    line.insert(line.end(), 70, 4);
    const std::vector<uint8_t> f = WritePcx(GR_FORMAT_L8, {71, 1}, line);
    // Cuts off the 128-byte header and the 769 bytes of marker and palette, leaving only the coded
    // line.
    const std::vector<uint8_t> coded(f.begin() + 128, f.end() - 769);
    // 0xC1 0xC5 is the escaped single byte; 0xFF and 0xC7 are runs of 63 and 7, together the 70
    // bytes of value 4.
    EXPECT_EQ(coded, (std::vector<uint8_t>{0xC1, 0xC5, 0xFF, 4, 0xC7, 4}));
    EXPECT_EQ(f[f.size() - 769], 12);
    EXPECT_EQ(ByteGetLe16(&f[68]), 2u);  // greyscale
    EXPECT_EQ(f[f.size() - 1], 255);     // grey ramp
}

TEST(ImgPcxTest, PlanesAndRunsStopAtLineEnds) {
    // One row of 2 pixels, three planes: red line, green line, blue line.
    // The red line's run of 5 would reach into the green line; it is cut.
    std::vector<uint8_t> f = WritePcx(GR_FORMAT_R8G8B8, {2, 1}, {0, 0, 0, 0, 0, 0});
    // Only the written header is kept; the coded data is replaced by hand-made bytes that
    // PcxEncodeLine would not produce.
    f.resize(128);
    // Red takes two 9s from the run of 5 and the other three are dropped. Green is a run of two
    // 8s, and blue is the plain bytes 7 and 6.
    const uint8_t coded[] = {0xC5, 9, 0xC2, 8, 7, 6};
    f.insert(f.end(), coded, coded + sizeof(coded));
    uint8_t level[6];
    uint8_t* bits[1] = {level};
    ASSERT_TRUE(ImgPcxRead(f.data(), f.size(), GR_FORMAT_R8G8B8, {2, 1}, 1, bits, nullptr));
    // Pixels are blue, green, red in memory.
    EXPECT_EQ(0, memcmp(level, (const uint8_t[]){7, 8, 9, 6, 8, 9}, 6));
}

// Each case changes a single field of an accepted header, so a refusal can come only from the
// check on that field.
TEST(ImgPcxTest, ProbeRefusals) {
    const std::vector<uint8_t> good = WritePcx(GR_FORMAT_R8G8B8, {4, 2}, std::vector<uint8_t>(24, 1));
    ASSERT_EQ(ProbePcx(good), uint32_t(GR_FORMAT_R8G8B8));
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        // Set when the field is a 16-bit little-endian number rather than one byte.
        bool word;
    };
    // The values refer to the 4 x 2 image: its lines are 4 bytes long, so 6 means padding, and its
    // x maximum is 3, so a minimum of 5 lies above it.
    const Case cases[] = {
        {"manufacturer", 0, 11, false}, {"version", 1, 4, false},          {"encoding", 2, 0, false},
        {"4 bits", 3, 4, false},        {"reserved", 64, 1, false},         {"2 planes", 65, 2, false},
        {"padded lines", 66, 6, true},  {"palette info 0", 68, 0, true},    {"x min above x max", 4, 5, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = good;
        if (c.word)
            BytePutLe16(&f[c.offset], uint16_t(c.value));
        else
            f[c.offset] = uint8_t(c.value);
        EXPECT_EQ(ProbePcx(f), uint32_t(GR_FORMATS)) << c.what;
    }
    // An 8-bit file needs its palette marker 769 bytes before its end.
    uint32_t palette[256] = {};
    std::vector<uint8_t> p8 = WritePcx(GR_FORMAT_P8, {4, 2}, std::vector<uint8_t>(8, 1), palette);
    ASSERT_EQ(ProbePcx(p8), uint32_t(GR_FORMAT_P8));
    p8[p8.size() - 769] = 0;
    EXPECT_EQ(ProbePcx(p8), uint32_t(GR_FORMATS));
}

TEST(ImgPcxTest, ShortCodedDataReadsAsZeros) {
    std::vector<uint8_t> f = WritePcx(GR_FORMAT_R8G8B8, {2, 2}, std::vector<uint8_t>(12, 0));
    f.resize(128);
    // Plain bytes, plane by plane: red 1 2, green 3 4, blue 5 6. Interleaved with blue first, the
    // pixels are 5 3 1 and 6 4 2.
    const uint8_t coded[] = {1, 2, 3, 4, 5, 6};  // the first row only
    f.insert(f.end(), coded, coded + sizeof(coded));
    uint8_t level[12];
    // The filler shows that the zeros of the second row are written by the reader and were not
    // there before.
    memset(level, 0xAA, sizeof(level));
    uint8_t* bits[1] = {level};
    ASSERT_TRUE(ImgPcxRead(f.data(), f.size(), GR_FORMAT_R8G8B8, {2, 2}, 1, bits, nullptr));
    const uint8_t want[12] = {5, 3, 1, 6, 4, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(level, want, sizeof(want)));
}

TEST(ImgPcxTest, WrittenFilesReadBack) {
    uint32_t palette[256];
    // For high i the product spills into the top byte, but the OR keeps alpha at 255. ImgPcxRead
    // sets the same alpha, so the palettes can be compared whole.
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = 0xFF000000 | i * 0x030507;
    for (uint32_t format : {GR_FORMAT_R8G8B8, GR_FORMAT_L8, GR_FORMAT_P8}) {
        // The width is above the maximum run of 63. In the one-byte formats the first line is 67
        // times 0xC9, coded as a run of 63 and a run of 4.
        const Coord2u dims = {67, 5};
        const uint32_t bpp = ImgFmtGetBitCount(format) / 8;
        std::vector<uint8_t> pixels(size_t(dims.x) * dims.y * bpp);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = i % 90 < 70 ? 0xC9 : uint8_t(i * 13);
        const std::vector<uint8_t> f = WritePcx(format, dims, pixels, palette);
        ASSERT_EQ(ProbePcx(f), format);
        std::vector<uint8_t> back(pixels.size());
        uint8_t* bits[1] = {back.data()};
        uint32_t backPalette[256];
        ASSERT_TRUE(ImgPcxRead(f.data(), f.size(), format, dims, 1, bits, backPalette));
        EXPECT_EQ(back, pixels) << format;
        if (format == GR_FORMAT_P8) {
            EXPECT_EQ(0, memcmp(backPalette, palette, sizeof(palette)));
            // The 768 palette bytes end the file, so entry 240 lies 720 bytes into them; the
            // header copy at byte 16 must match it and the 15 entries after it.
            EXPECT_EQ(0, memcmp(&f[16], &f[f.size() - 768 + 240 * 3], 48));
        }
    }
    TArray<uint8_t> out;
    uint8_t pixel[4] = {};
    uint8_t* bits[1] = {pixel};
    // A format with an alpha channel is refused by the writer.
    EXPECT_FALSE(ImgPcxWrite(bits, nullptr, GR_FORMAT_A8R8G8B8, {1, 1}, 1, &out));
}

// Fills level i with the byte i * 10, so that a reader's output shows which page a level came
// from.
std::vector<uint8_t> WriteDcx(Coord2u dims, uint32_t levels) {
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_R8G8B8, dims, levels, nullptr);
    for (uint32_t i = 0; i < levels; ++i)
        memset(bits[i], int(i * 10), ImgCalcFormatLevelSize(GR_FORMAT_R8G8B8, dims, i));
    TArray<uint8_t> out;
    EXPECT_TRUE(ImgDcxWrite(bits, nullptr, GR_FORMAT_R8G8B8, dims, levels, &out));
    ImgMemFree(bits);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Returns the page count, with 0 for a refusal; an accepted file has at least one page.
uint32_t ProbeDcx(const std::vector<uint8_t>& f) {
    uint32_t format, levels;
    Coord2u dims;
    return ImgDcxProbe(f.data(), f.size(), &format, &dims, &levels) ? levels : 0;
}

TEST(ImgDcxTest, PagesAreMipLevels) {
    const std::vector<uint8_t> f = WriteDcx({64, 16}, 7);
    ASSERT_EQ(ProbeDcx(f), 7u);
    // The full chain of 64 x 16: the height reaches 1 at the fifth level and stays there while the
    // width goes on halving.
    const Coord2u want[7] = {{64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (uint32_t i = 0; i < 7; ++i) {
        // Entry i of the table follows the 4-byte signature. The page header stores inclusive
        // maxima, hence the + 1 below.
        const uint32_t start = ByteGetLe32(&f[4 + 4 * i]);
        EXPECT_EQ(ByteGetLe16(&f[start + 8]) + 1u, want[i].x) << i;
        EXPECT_EQ(ByteGetLe16(&f[start + 10]) + 1u, want[i].y) << i;
    }
    EXPECT_EQ(ByteGetLe32(&f[4 + 4 * 7]), 0u);
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_R8G8B8, {64, 16}, 7, nullptr);
    ASSERT_TRUE(ImgDcxRead(f.data(), f.size(), GR_FORMAT_R8G8B8, {64, 16}, 7, bits, nullptr));
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(bits[i][0], i * 10) << i;
    ImgMemFree(bits);
}

TEST(ImgDcxTest, Refusals) {
    const std::vector<uint8_t> good = WriteDcx({8, 8}, 3);
    ASSERT_EQ(ProbeDcx(good), 3u);
    // Second page as large as the first.
    const std::vector<uint8_t> same = WriteDcx({8, 8}, 1);
    // A one-page file has a table of 12 bytes: signature, offset and closing 0. With two pages it
    // takes 16, so the first page is placed there. Both pages are 8 x 8 where the second would
    // have to be 4 x 4.
    std::vector<uint8_t> twice(same.begin(), same.begin() + 12);
    BytePutLe32(&twice[8], 0);
    twice.resize(16);
    const std::vector<uint8_t> page(same.begin() + 12, same.end());
    BytePutLe32(&twice[4], 16);
    BytePutLe32(&twice[8], uint32_t(16 + page.size()));
    twice.insert(twice.end(), page.begin(), page.end());
    twice.insert(twice.end(), page.begin(), page.end());
    EXPECT_EQ(ProbeDcx(twice), 0u);
    // Offsets out of order, beyond the data, inside the table; no closing 0.
    std::vector<uint8_t> f = good;
    // The second offset now equals the first, which breaks the strict rise.
    BytePutLe32(&f[8], ByteGetLe32(&f[4]));
    EXPECT_EQ(ProbeDcx(f), 0u);
    f = good;
    BytePutLe32(&f[12], uint32_t(f.size() + 100));
    EXPECT_EQ(ProbeDcx(f), 0u);
    f = good;
    // With three pages the offsets end at byte 16, so a page at 8 would lie inside the table.
    BytePutLe32(&f[4], 8);
    EXPECT_EQ(ProbeDcx(f), 0u);
    // Twelve bytes hold the signature and two offsets, and the data ends before a closing 0 is
    // found.
    EXPECT_EQ(ProbeDcx(std::vector<uint8_t>(good.begin(), good.begin() + 12)), 0u);
    // More pages than the chain has levels.
    std::vector<uint8_t> many(4 + 4 * 5);
    BytePutLe32(&many[0], DCX_MAGIC);
    const std::vector<uint8_t> one = WriteDcx({1, 1}, 1);
    const std::vector<uint8_t> onePage(one.begin() + 12, one.end());
    for (uint32_t i = 0; i < 4; ++i)
        BytePutLe32(&many[4 + 4 * i], uint32_t(many.size() + i * onePage.size()));
    for (uint32_t i = 0; i < 4; ++i)
        many.insert(many.end(), onePage.begin(), onePage.end());
    EXPECT_EQ(ProbeDcx(many), 0u);
}

TEST(ImgDcxTest, FullTableHasNoClosingEntry) {
    // 1024 levels cannot be written for any image (the chain is shorter),
    // so build the table by hand from one 1 x 1 page; the probe refuses it
    // for having more pages than levels, but reads the whole table first.
    const std::vector<uint8_t> one = WriteDcx({1, 1}, 1);
    const std::vector<uint8_t> page(one.begin() + 12, one.end());
    // The table is 4100 bytes long and the first page follows at once, so the scan has to stop by
    // count.
    std::vector<uint8_t> f(4 + 4 * DCX_MAX_PAGES);
    BytePutLe32(&f[0], DCX_MAGIC);
    for (uint32_t i = 0; i < DCX_MAX_PAGES; ++i)
        BytePutLe32(&f[4 + 4 * i], uint32_t(f.size() + i * page.size()));
    for (uint32_t i = 0; i < DCX_MAX_PAGES; ++i)
        f.insert(f.end(), page.begin(), page.end());
    EXPECT_EQ(ProbeDcx(f), 0u);
    TArray<uint8_t> out;
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_R8G8B8, {1, 1}, 1, nullptr);
    // One level more than the table can hold, and then none at all; both are refused before bits
    // is read.
    EXPECT_FALSE(ImgDcxWrite(bits, nullptr, GR_FORMAT_R8G8B8, {1, 1}, DCX_MAX_PAGES + 1, &out));
    EXPECT_FALSE(ImgDcxWrite(bits, nullptr, GR_FORMAT_R8G8B8, {1, 1}, 0, &out));
    ImgMemFree(bits);
}

}  // namespace
