/*
 * Pins down the pixel format table: the masks derived from the channel widths, the search from
 * masks back to a format, the block sizes and the range assertion. The mask tests work as a pair,
 * one comparing ImgFmtGetMasks with written-out values and the others feeding masks to
 * ImgFmtFindByMasks. Several formats share the same masks, so a search need not return the format
 * it started from.
 */
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    uint32_t format;
    ImgFmtMasks masks;
};

// Fields stack from bit 0 upward: widths 5, 5, 5, 1 give 0x1F, 0x3E0, 0x7C00 and 0x8000. A field
// of 32 bits gives mask 0, hence the empty row for R32F, and the swapped formats report the same
// masks as their unswapped twins.
const MaskCase kMaskCases[] = {
    {GR_FORMAT_A8R8G8B8, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
    {GR_FORMAT_X8R8G8B8, {0xFF, 0xFF00, 0xFF0000, 0}},
    {GR_FORMAT_R8G8B8, {0xFF, 0xFF00, 0xFF0000, 0}},
    {GR_FORMAT_A4R4G4B4, {0xF, 0xF0, 0xF00, 0xF000}},
    {GR_FORMAT_A1R5G5B5, {0x1F, 0x3E0, 0x7C00, 0x8000}},
    {GR_FORMAT_R5G6B5, {0x1F, 0x7E0, 0xF800, 0}},
    {GR_FORMAT_X1R5G5B5, {0x1F, 0x3E0, 0x7C00, 0}},
    {GR_FORMAT_R32F, {0, 0, 0, 0}},
    {GR_FORMAT_A8L8, {0, 0, 0xFF, 0xFF00}},
    {GR_FORMAT_A4L4, {0, 0, 0xF, 0xF0}},
    {GR_FORMAT_I8, {0, 0, 0xFF, 0xFF}},
    {GR_FORMAT_L8, {0, 0, 0xFF, 0}},
    {GR_FORMAT_A8, {0, 0, 0, 0xFF}},
    {GR_FORMAT_P8, {0, 0, 0, 0}},
    {GR_FORMAT_V8U8, {0, 0xFF00, 0xFF, 0}},
    {GR_FORMAT_DXT5, {0, 0, 0, 0}},
    {GR_FORMAT_DEPTH24_STENCIL8, {0xFFFFFF, 0xFF000000, 0, 0}},
    {GR_FORMAT_A8B8G8R8, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
    {GR_FORMAT_B8G8R8, {0xFF, 0xFF00, 0xFF0000, 0}},
    {GR_FORMAT_G8R8_SIGNED, {0xFF, 0xFF00, 0, 0}},
};

TEST(ImgFmt, MasksFollowTheChannelWidths) {
    for (const MaskCase& c : kMaskCases) {
        ImgFmtMasks m;
        ImgFmtGetMasks(c.format, &m);
        EXPECT_EQ(m.blue, c.masks.blue) << c.format;
        EXPECT_EQ(m.green, c.masks.green) << c.format;
        EXPECT_EQ(m.red, c.masks.red) << c.format;
        EXPECT_EQ(m.alpha, c.masks.alpha) << c.format;
    }
}

TEST(ImgFmt, FindByMasksTakesTheLowestMatchingFamily) {
    struct Case {
        ImgFmtMasks masks;
        bool luminance;
        uint32_t format;
    };
    // The luminance flag chooses which class is searched, and the lowest number wins: the 24-bit
    // colour masks fit X8R8G8B8 (1) before R8G8B8 (4). The rows expecting GR_FORMATS have masks
    // that only formats outside the searched class carry, such as all zero for R32F or the block
    // formats.
    const Case cases[] = {
        {{0xFF, 0xFF00, 0xFF0000, 0}, false, GR_FORMAT_X8R8G8B8},
        {{0xFF, 0xFF00, 0xFF0000, 0xFF000000}, false, GR_FORMAT_A8R8G8B8},
        {{0, 0, 0, 0xFF}, false, GR_FORMAT_A8},
        {{0, 0, 0xFF, 0xFF}, true, GR_FORMAT_I8},
        {{0, 0, 0xFF, 0}, true, GR_FORMAT_L8},
        {{0, 0, 0xFF, 0}, false, GR_FORMATS},
        {{0x1F, 0x7E0, 0xF800, 0}, false, GR_FORMAT_R5G6B5},
        {{0xFF, 0xFF00, 0, 0}, false, GR_FORMATS},
        {{0, 0, 0, 0}, false, GR_FORMATS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImgFmtFindByMasks(c.masks, c.luminance), c.format);
}

TEST(ImgFmt, FindByMasksNeverReturnsUnpackedFormats) {
    for (uint32_t format = 0; format < GR_FORMATS; ++format) {
        ImgFmtMasks m;
        ImgFmtGetMasks(format, &m);
        for (bool luminance : {false, true}) {
            const uint32_t found = ImgFmtFindByMasks(m, luminance);
            if (found == GR_FORMATS)
                continue;
            EXPECT_TRUE(ImgFmtClassify(found) & (IMG_FMT_PACKED_COLOR | IMG_FMT_PACKED_LUMINANCE)) << format;
            // The search runs upward, so a packed format is found at the latest at its own number.
            // R8G8B8 (4) yields 1 and A8B8G8R8 (24) yields 0.
            EXPECT_LE(found, format) << format;
        }
    }
}

TEST(ImgFmt, BlockFormatsAreExactlyTheDxtFormats) {
    for (uint32_t format = 0; format < GR_FORMATS; ++format) {
        // This relies on the block formats being numbered without a gap, 15 to 22; a block format
        // added elsewhere in the enum needs a change here.
        const bool dxt = format >= GR_FORMAT_DXT1 && format <= GR_FORMAT_DXTN;
        const Coord2u block = ImgFmtGetBlockDims(format);
        EXPECT_EQ(block.x, dxt ? 4u : 1u) << format;
        EXPECT_EQ(block.y, dxt ? 4u : 1u) << format;
    }
    // Bytes follow from bits per pixel: 4 * 16 / 8 = 8 and 8 * 16 / 8 = 16.
    EXPECT_EQ(ImgFmtGetBlockBytes(GR_FORMAT_DXT1), 8u);
    EXPECT_EQ(ImgFmtGetBlockBytes(GR_FORMAT_DXTA), 8u);
    EXPECT_EQ(ImgFmtGetBlockBytes(GR_FORMAT_DXTN), 16u);
    EXPECT_EQ(std::u16string(ImgFmtGetName(GR_FORMAT_DEPTH24_STENCIL8)), u"INTZ");
}

// The query runs in a child process, which must end with exit code 1 and print the failed
// condition. This depends on ASSERT being active in the build under test.
TEST(ImgFmtDeathTest, FormatOutOfRangeIsFatal) {
    EXPECT_EXIT(ImgFmtClassify(GR_FORMATS), testing::ExitedWithCode(1), "format < GR_FORMATS");
}

}  // namespace
