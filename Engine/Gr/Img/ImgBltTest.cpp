/*
 * Exercises ImgBlt and ImgBltLevels on small mip chains held in memory. Most tests build a source
 * and a destination TestImage, blit between them, then compare bytes, the reported pass count or
 * just the success result. Expected bytes come from a kernel called directly, from ImgMipGenerate,
 * or from arithmetic written out in the test. Random contents use fixed seeds, so a failure
 * repeats. The checks on refused calls and on random rectangles look for stray writes, the latter
 * relying on ASan.
 */
#include "Engine/Gr/Img/ImgBlt.h"

#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// An image whose every level is a separate, exactly sized allocation, so that
// ASan sees a write past any level.
struct TestImage {
    uint32_t format;
    Coord2u dims;
    std::vector<std::vector<uint8_t>> levels;
    // Holds raw pointers into levels, so a copied TestImage would still point at the original's
    // buffers, and resizing a level would leave its pointer stale.
    std::vector<uint8_t*> table;

    TestImage(uint32_t f, Coord2u d, uint32_t levelCount, uint8_t fill = 0) : format(f), dims(d) {
        for (uint32_t i = 0; i < levelCount; ++i)
            levels.emplace_back(size_t(ImgCalcFormatLevelSize(f, d, i)), fill);
        for (auto& level : levels)
            table.push_back(level.data());
        // The entry after the last level is null, so asking for one level too many meets a null
        // pointer and not a stray address.
        table.push_back(nullptr);
    }
    // One draw is spent per byte, so the contents depend on the seed and on what was drawn from
    // rng before.
    void Randomise(std::mt19937& rng) {
        for (auto& level : levels)
            for (auto& b : level)
                b = uint8_t(rng());
    }
    const uint8_t* const* Source() const { return table.data(); }
};

TEST(ImgBlt, SameFormatWholeImageCopiesEveryLevelInOnePass) {
    std::mt19937 rng(1);
    // Five levels are the whole chain of a 16 x 16 image: 16, 8, 4, 2 and 1.
    TestImage source(GR_FORMAT_A8R8G8B8, {16, 16}, 5), dest(GR_FORMAT_A8R8G8B8, {16, 16}, 5);
    source.Randomise(rng);
    uint32_t passes = 0;
    // The source rectangle is given as left, top, right and bottom, with the right and bottom
    // edges exclusive.
    ASSERT_TRUE(ImgBlt(dest.table.data(), nullptr, GR_FORMAT_A8R8G8B8, {0, 0}, {16, 16}, nullptr,
                       source.Source(), nullptr, GR_FORMAT_A8R8G8B8, {0, 0, 16, 16}, {16, 16}, nullptr, 5, 0,
                       &passes));
    EXPECT_EQ(passes, 1u);
    EXPECT_EQ(dest.levels, source.levels);  // copied, not refiltered
}

TEST(ImgBlt, OffsetRectangleIntoDxtRefiltersTheBorderBlocks) {
    std::mt19937 rng(2);
    TestImage source(GR_FORMAT_A8R8G8B8, {32, 32}, 2), dest(GR_FORMAT_DXT1, {32, 32}, 2);
    source.Randomise(rng);
    // Byte 3 of each pixel is its alpha. Random alpha could otherwise make DXT1 texels
    // transparent.
    for (auto& level : source.levels)
        for (size_t i = 3; i < level.size(); i += 4)
            level[i] = 255;  // opaque
    // Random destination contents make untouched blocks recognisable later. The copy of level 1
    // has to be taken before the blit.
    dest.Randomise(rng);
    const std::vector<uint8_t> level1Before = dest.levels[1];
    // At level 0 the rectangle covers x 4 to 20, which is whole blocks. At level 1 it covers x 2
    // to 10: all of block column 1 but only half of columns 0 and 2, so those two cannot simply be
    // encoded from the source. Its rows, 0 to 8, are whole blocks at level 1.
    ASSERT_TRUE(ImgBlt(dest.table.data(), nullptr, GR_FORMAT_DXT1, {4, 0}, {32, 32}, nullptr, source.Source(),
                       nullptr, GR_FORMAT_A8R8G8B8, {4, 0, 20, 16}, {32, 32}, nullptr, 2, 0, nullptr));

    // Level 0, block columns 1 to 4 of block rows 0 to 3: the source encoded.
    TestImage expected(GR_FORMAT_DXT1, {32, 32}, 1);
    const ImgBltKernel* encode = ImgBltFindKernel({GR_FORMAT_DXT1, GR_FORMAT_A8R8G8B8, 0});
    // The pitches are bytes per row: 8 blocks of 8 bytes make 64 for DXT1, and 32 pixels of 4
    // bytes make 128 for the source.
    encode->Blt(expected.levels[0].data(), nullptr, nullptr, 64, source.levels[0].data(), nullptr, 128,
                {32, 32});
    // The 8 skipped bytes are block column 0, and the 32 compared are columns 1 to 4.
    for (uint32_t row = 0; row < 4; ++row)
        EXPECT_EQ(0,
                  memcmp(dest.levels[0].data() + row * 64 + 8, expected.levels[0].data() + row * 64 + 8, 32));

    // Level 1 (16 x 16, 4 blocks a row): column 1 converted from source level 1
    // pixels 4 to 7; columns 0 and 2 rebuilt from destination level 0;
    // column 3 untouched.
    std::vector<uint8_t> fromSource(8 * 2);
    // Skipping 4 pixels of 4 bytes starts at x = 4. A 4 x 8 area encodes to two blocks, one above
    // the other, hence the pitch of 8.
    encode->Blt(fromSource.data(), nullptr, nullptr, 8, source.levels[1].data() + 4 * 4, nullptr, 64, {4, 8});
    std::vector<uint8_t> mipped(size_t(ImgCalcFormatLevelSize(GR_FORMAT_DXT1, {32, 32}, 1)));
    // Level 0 here is the blit's own result, so this must follow the blit. Level 1 goes to a
    // scratch buffer, which leaves the level under test as the blit wrote it.
    uint8_t* chain[2] = {dest.levels[0].data(), mipped.data()};
    ImgMipGenerate(chain, GR_FORMAT_DXT1, {32, 32}, nullptr, 1, 2);
    for (uint32_t row = 0; row < 2; ++row) {
        // A block row of level 1 is 4 blocks of 8 bytes, so columns 0 to 3 start at bytes 0, 8, 16
        // and 24.
        const uint8_t* at = dest.levels[1].data() + row * 32;
        EXPECT_EQ(0, memcmp(at + 8, fromSource.data() + row * 8, 8)) << row;
        EXPECT_EQ(0, memcmp(at, mipped.data() + row * 32, 8)) << row;
        EXPECT_EQ(0, memcmp(at + 16, mipped.data() + row * 32 + 16, 8)) << row;
        EXPECT_EQ(0, memcmp(at + 24, level1Before.data() + row * 32 + 24, 8)) << row;
    }
    // Block rows 2 and 3 are pixel rows 8 to 15, below the rectangle at this level, so they must
    // keep their old bytes.
    for (uint32_t row = 2; row < 4; ++row)
        EXPECT_EQ(0, memcmp(dest.levels[1].data() + row * 32, level1Before.data() + row * 32, 32)) << row;
}

TEST(ImgBlt, PalettedImagesWithOtherPalettesGoThroughColours) {
    std::mt19937 rng(3);
    uint32_t paletteA[256], paletteB[256];
    // Distinct colours that R5G6B5 represents exactly, in reverse order in
    // the second palette.
    for (uint32_t i = 0; i < 256; ++i) {
        // Steps of 257 spread the 256 entries over the 16-bit codes from 0 to 65535 without a
        // repeat. Entry 1 has key 0x0101, so red 0, green 8 and blue 1, which widen to 0xFF002008.
        const uint32_t key = i * 257;
        const uint32_t r5 = key >> 11, g6 = (key >> 5) & 0x3F, b5 = key & 0x1F;
        paletteA[i] = 0xFF000000u | ((r5 << 3) | (r5 >> 2)) << 16 | ((g6 << 2) | (g6 >> 4)) << 8 |
                      ((b5 << 3) | (b5 >> 2));
        paletteB[255 - i] = paletteA[i];
    }
    TestImage source(GR_FORMAT_P8, {8, 8}, 1), dest(GR_FORMAT_P8, {8, 8}, 1);
    source.Randomise(rng);
    uint32_t passes = 0;
    ASSERT_TRUE(ImgBlt(dest.table.data(), paletteB, GR_FORMAT_P8, {0, 0}, {8, 8}, nullptr, source.Source(),
                       paletteA, GR_FORMAT_P8, {0, 0, 8, 8}, {8, 8}, nullptr, 1, 0, &passes));
    // The same index means different colours in the two palettes, so the indices cannot be copied
    // and a second pass is counted.
    EXPECT_EQ(passes, 2u);
    // A source index of 10 must come out as 245, where the reversed palette holds that colour.
    for (size_t i = 0; i < 64; ++i)
        EXPECT_EQ(dest.levels[0][i], 255 - source.levels[0][i]) << i;  // the same colour in the other palette
    // With one palette on both sides the indices themselves can be copied, in a single pass that
    // overwrites the earlier result.
    ASSERT_TRUE(ImgBlt(dest.table.data(), paletteA, GR_FORMAT_P8, {0, 0}, {8, 8}, nullptr, source.Source(),
                       paletteA, GR_FORMAT_P8, {0, 0, 8, 8}, {8, 8}, nullptr, 1, 0, &passes));
    EXPECT_EQ(passes, 1u);
    EXPECT_EQ(dest.levels[0], source.levels[0]);
}

TEST(ImgBlt, BadArgumentsAreRefusedBeforeAnyWrite) {
    // The fills differ from image to image, so a stray write shows up as a changed byte.
    TestImage source(GR_FORMAT_A8R8G8B8, {16, 16}, 5, 0x11), dest(GR_FORMAT_DXT1, {16, 16}, 5, 0x22);
    TestImage alphaOnly(GR_FORMAT_A8, {16, 16}, 1, 0x33);
    // Holds the arguments that vary; the loop supplies the rest, with an A8R8G8B8 source. Each row
    // breaks one rule. Position 16 in a 16-wide image leaves no columns, x = 2 falls inside a
    // 4-pixel block, and 6 levels exceed the 5 that a 16 x 16 image has. Flags 6 sets both
    // preserve bits, 2 and 4 together, while 8 is a bit outside the known ones.
    struct Case {
        const char* what;
        uint8_t* const* destBits;
        uint32_t destFormat;
        Coord2u destPos, destDims;
        ImgRect rect;
        Coord2u sourceDims;
        uint32_t levels, flags;
    } cases[] = {
        {"clipped to nothing",
         dest.table.data(),
         GR_FORMAT_DXT1,
         {16, 0},
         {16, 16},
         {0, 0, 16, 16},
         {16, 16},
         1,
         0},
        {"rectangle past the source",
         dest.table.data(),
         GR_FORMAT_DXT1,
         {0, 0},
         {16, 16},
         {8, 0, 24, 16},
         {16, 16},
         1,
         0},
        {"position past the destination",
         dest.table.data(),
         GR_FORMAT_DXT1,
         {20, 0},
         {16, 16},
         {0, 0, 4, 4},
         {16, 16},
         1,
         0},
        {"inverted rectangle",
         dest.table.data(),
         GR_FORMAT_DXT1,
         {0, 0},
         {16, 16},
         {8, 0, 4, 4},
         {16, 16},
         1,
         0},
        {"left edge inside a block",
         dest.table.data(),
         GR_FORMAT_DXT1,
         {2, 0},
         {16, 16},
         {0, 0, 8, 8},
         {16, 16},
         1,
         0},
        {"not a power of two",
         dest.table.data(),
         GR_FORMAT_DXT1,
         {0, 0},
         {12, 16},
         {0, 0, 8, 8},
         {16, 16},
         1,
         0},
        {"no levels", dest.table.data(), GR_FORMAT_DXT1, {0, 0}, {16, 16}, {0, 0, 8, 8}, {16, 16}, 0, 0},
        {"more levels than the image",
         dest.table.data(),
         GR_FORMAT_DXT1,
         {0, 0},
         {16, 16},
         {0, 0, 8, 8},
         {16, 16},
         6,
         0},
        {"both preserve flags",
         dest.table.data(),
         GR_FORMAT_DXT1,
         {0, 0},
         {16, 16},
         {0, 0, 8, 8},
         {16, 16},
         1,
         6},
        {"colour of an alpha format",
         alphaOnly.table.data(),
         GR_FORMAT_A8,
         {0, 0},
         {16, 16},
         {0, 0, 8, 8},
         {16, 16},
         1,
         4},
        {"unknown flag", dest.table.data(), GR_FORMAT_DXT1, {0, 0}, {16, 16}, {0, 0, 8, 8}, {16, 16}, 1, 8},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ImgBlt(c.destBits, nullptr, c.destFormat, c.destPos, c.destDims, nullptr,
                            source.Source(), nullptr, GR_FORMAT_A8R8G8B8, c.rect, c.sourceDims, nullptr,
                            c.levels, c.flags, nullptr))
            << c.what;
    }
    // Runs once after all the cases, so it shows that some refused call wrote but not which one.
    for (auto& level : dest.levels)
        for (uint8_t b : level)
            ASSERT_EQ(b, 0x22);
    EXPECT_EQ(alphaOnly.levels[0], std::vector<uint8_t>(256, 0x33));

    // A paletted destination without a palette, and an image without a level.
    TestImage paletted(GR_FORMAT_P8, {16, 16}, 1);
    EXPECT_FALSE(ImgBlt(paletted.table.data(), nullptr, GR_FORMAT_P8, {0, 0}, {16, 16}, nullptr,
                        source.Source(), nullptr, GR_FORMAT_A8R8G8B8, {0, 0, 16, 16}, {16, 16}, nullptr, 1, 0,
                        nullptr));
    // alphaOnly has a single level, so the second entry of its table is the closing null, and a
    // request for two levels must fail.
    EXPECT_FALSE(ImgBlt(dest.table.data(), nullptr, GR_FORMAT_DXT1, {0, 0}, {16, 16}, nullptr,
                        alphaOnly.Source(), nullptr, GR_FORMAT_A8, {0, 0, 16, 16}, {16, 16}, nullptr, 2, 0,
                        nullptr));
    // No route into R32F.
    TestImage floats(GR_FORMAT_R32F, {16, 16}, 1);
    EXPECT_FALSE(ImgBlt(floats.table.data(), nullptr, GR_FORMAT_R32F, {0, 0}, {16, 16}, nullptr,
                        source.Source(), nullptr, GR_FORMAT_A8R8G8B8, {0, 0, 16, 16}, {16, 16}, nullptr, 1, 0,
                        nullptr));
}

TEST(ImgBlt, TakesWholeChainsLongerThanTwelveLevels) {
    // 4096 is 2 to the 12th, so the chain runs from 4096 pixels down to 1 in 13 levels.
    TestImage source(GR_FORMAT_L8, {4096, 1}, 13, 0x40), dest(GR_FORMAT_A8R8G8B8, {4096, 1}, 13);
    uint32_t passes = 0;
    ASSERT_TRUE(ImgBlt(dest.table.data(), nullptr, GR_FORMAT_A8R8G8B8, {0, 0}, {4096, 1}, nullptr,
                       source.Source(), nullptr, GR_FORMAT_L8, {0, 0, 4096, 1}, {4096, 1}, nullptr, 13, 0,
                       &passes));
    // Level 12 is a single pixel. The L8 byte 0x40 must arrive there as opaque grey, which shows
    // that the final level was converted too.
    uint32_t last;
    memcpy(&last, dest.levels[12].data(), 4);
    EXPECT_EQ(last, 0xFF404040u);
}

TEST(ImgBlt, LevelsHandsEachLevelItsOwnSize) {
    std::mt19937 rng(4);
    TestImage source(GR_FORMAT_A8R8G8B8, {8, 8}, 4), dest(GR_FORMAT_R5G6B5, {8, 8}, 4);
    source.Randomise(rng);
    uint32_t passes = 0;
    // This entry point takes no position or rectangle: one size serves both images, and whole
    // levels are converted.
    ASSERT_TRUE(ImgBltLevels(dest.table.data(), nullptr, GR_FORMAT_R5G6B5, nullptr, source.Source(), nullptr,
                             GR_FORMAT_A8R8G8B8, nullptr, {8, 8}, 4, 0, &passes));
    EXPECT_EQ(passes, 1u);
    for (uint32_t level = 0; level < 4; ++level) {
        const uint32_t side = 8 >> level;
        // At two bytes a pixel the levels are 128, 32, 8 and 2 bytes. A wrong size would make the
        // reads below run past the buffer, so the test stops here.
        ASSERT_EQ(dest.levels[level].size(), size_t(side) * side * 2);
        for (uint32_t i = 0; i < side * side; ++i) {
            uint32_t argb;
            memcpy(&argb, source.levels[level].data() + 4 * i, 4);
            // The narrowing is written out instead of calling the ImgPrec functions, so it checks
            // them independently. For five bits, 255 gives 8064 >> 8 = 31 and 128 gives 4127 >> 8
            // = 16.
            const uint32_t expected = ((31 * ((argb >> 16) & 0xFF) + 159) >> 8) << 11 |
                                      ((63 * ((argb >> 8) & 0xFF) + 191) >> 8) << 5 |
                                      ((31 * (argb & 0xFF) + 159) >> 8);
            // The pixel is joined low byte first. The bytes promote to int, hence the cast on the
            // other side.
            EXPECT_EQ(dest.levels[level][2 * i] | dest.levels[level][2 * i + 1] << 8, int(expected));
        }
    }
}

// Random rectangles, formats and positions: every blit either succeeds inside
// its images or is refused, never writing outside a level (ASan watches).
TEST(ImgBlt, RandomRectanglesStayInsideTheImages) {
    std::mt19937 rng(5);
    // Returns 0 to n - 1; n must not be 0.
    auto r = [&rng](uint32_t n) { return uint32_t(rng() % n); };
    // The 11 in the draws below is the length of this list and has to change with it.
    const uint32_t formats[] = {GR_FORMAT_A8R8G8B8, GR_FORMAT_R5G6B5, GR_FORMAT_DXT1,    GR_FORMAT_DXT5,
                                GR_FORMAT_L8,       GR_FORMAT_R8G8B8, GR_FORMAT_DXTA,    GR_FORMAT_V8U8,
                                GR_FORMAT_P8,       GR_FORMAT_DXT2,   GR_FORMAT_A1R5G5B5};
    uint32_t palette[256];
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = uint32_t(rng()) | (i & 1 ? 0xFF000000u : 0);
    uint32_t done = 0;
    for (int round = 0; round < 600; ++round) {
        const uint32_t df = formats[r(11)], sf = formats[r(11)];
        // Sides are 4, 8, 16 or 32: powers of two, and at least one block wide.
        const Coord2u dd{4u << r(4), 4u << r(4)}, sd{4u << r(4), 4u << r(4)};
        // The shorter of the two chains sets the limit, so both images have all the levels asked
        // for.
        const uint32_t levels = 1 + r(std::min(ImgCalcLevelCount(dd), ImgCalcLevelCount(sd)));
        TestImage dest(df, dd, levels), source(sf, sd, levels);
        source.Randomise(rng);
        const uint32_t x0 = 4 * r(sd.x / 4), y0 = 4 * r(sd.y / 4);
        // Edges fall on multiples of 4 and stay inside the source. With a width of 16 and x0 = 8,
        // the right edge is 8, 12 or 16, so empty rectangles occur as well.
        const ImgRect rect{x0, y0, x0 + 4 * r((sd.x - x0) / 4 + 1), y0 + 4 * r((sd.y - y0) / 4 + 1)};
        const Coord2u pos{4 * r(dd.x / 4), 4 * r(dd.y / 4)};
        // About half the rounds use no flags. The others draw 0 to 5, which leaves out the pair of
        // preserve flags that is refused.
        const uint32_t flags = r(2) ? 0u : r(6);
        if (ImgBlt(dest.table.data(), palette, df, pos, dd, nullptr, source.Source(), palette, sf, rect, sd,
                   nullptr, levels, flags, nullptr))
            ++done;
    }
    // Without this the test would pass even if nearly all blits were refused.
    EXPECT_GT(done, 100u);
}

}  // namespace

namespace {

// Formats without a mip filter still get their border blocks rebuilt (from
// the top-left pixel of each 2 x 2) when the rectangles drift apart.
TEST(ImgBlt, FormatsWithoutAFilterRefilterByPointSampling) {
    std::mt19937 rng(7);
    for (uint32_t format : {GR_FORMAT_V8U8, GR_FORMAT_R32F, GR_FORMAT_DXTN}) {
        TestImage source(format, {16, 16}, 3), dest(format, {16, 16}, 3);
        source.Randomise(rng);
        // At level 1 the destination starts at 2 and the source at 0, so their offsets within a 4
        // x 4 block no longer agree. Only success is checked here; the bytes are checked below.
        ASSERT_TRUE(ImgBlt(dest.table.data(), nullptr, format, {4, 4}, {16, 16}, nullptr, source.Source(),
                           nullptr, format, {0, 0, 8, 8}, {16, 16}, nullptr, 3, 0, nullptr))
            << format;
    }
    TestImage source(GR_FORMAT_V8U8, {16, 16}, 2), dest(GR_FORMAT_V8U8, {16, 16}, 2);
    source.Randomise(rng);
    // Source column 2 and destination column 1: apart by half a pixel at level 1.
    ASSERT_TRUE(ImgBlt(dest.table.data(), nullptr, GR_FORMAT_V8U8, {1, 0}, {16, 16}, nullptr, source.Source(),
                       nullptr, GR_FORMAT_V8U8, {2, 0, 6, 4}, {16, 16}, nullptr, 2, 0, nullptr));
    // Level 1 pixel (1, 0) takes destination level 0 pixel (2, 0), source pixel (3, 0).
    EXPECT_EQ(dest.levels[1][2], source.levels[0][6]);
    // A V8U8 pixel takes two bytes, so pixel 1 is bytes 2 and 3, and source pixel 3 is bytes 6 and
    // 7. Both channels must come from the same pixel, without averaging.
    EXPECT_EQ(dest.levels[1][3], source.levels[0][7]);
}

}  // namespace
