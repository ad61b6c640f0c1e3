/*
 * Checks the image flip against a plain reference: levels are encoded from generated pixels,
 * decoded and mirrored pixel by pixel, then compared with what ImgFlipImage leaves in the same
 * buffers. Decode, Mirror and MakeLevels work on whole levels held in vectors, and the expected
 * pixels have to be taken before the flip because it overwrites its input. A second test looks at
 * the raw bits of DXT5 blocks, where a decoded picture would not show which field moved.
 */
#include "Engine/Gr/Img/ImgFlip.h"

#include "Engine/Gr/Img/ImgBltKernel.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Bytes from one row to the next in a tightly packed level; for block formats a row is a row of
// blocks, with a partly covered block counted whole. A width of 5 gives (5 + 3) / 4 = 2 blocks, 16
// bytes in DXT1, while R8G8B8 gives 5 * 24 / 8 = 15 bytes with no padding.
uint32_t RowBytes(uint32_t format, uint32_t width) {
    if (ImgFmtClassify(format) & IMG_FMT_COMPRESSED)
        return (width + 3) / 4 * ImgFmtGetBlockBytes(format);
    return width * ImgFmtGetBitCount(format) / 8;
}

// Converts a level to A8R8G8B8 so that every format can be compared as pixels. The kernel key
// names the destination format first and the source second, the reverse of the encoding key in
// MakeLevels, so a format added to these tests needs a kernel in both directions.
std::vector<uint32_t> Decode(const std::vector<uint8_t>& level, uint32_t format, Coord2u dims) {
    std::vector<uint32_t> out(size_t(dims.x) * dims.y);
    const ImgBltKernel* k = format == GR_FORMAT_A8R8G8B8
                                ? ImgBltFindKernel({GR_FORMAT_A8R8G8B8, GR_FORMAT_A8R8G8B8, 0})
                                : ImgBltFindKernel({GR_FORMAT_A8R8G8B8, format, 0});
    k->Blt(reinterpret_cast<uint8_t*>(out.data()), nullptr, nullptr, dims.x * 4, level.data(), nullptr,
           RowBytes(format, dims.x), dims);
    return out;
}

// The reference flip: each source pixel is written to its mirrored place in a second image, so
// nothing is overwritten before it is read. In a row of 5 with flipX, x = 1 lands on 5 - 1 - 1 = 3
// and the middle pixel stays.
std::vector<uint32_t> Mirror(const std::vector<uint32_t>& image, Coord2u dims, uint32_t flipX,
                             uint32_t flipY) {
    std::vector<uint32_t> out(image.size());
    for (uint32_t y = 0; y < dims.y; ++y)
        for (uint32_t x = 0; x < dims.x; ++x)
            out[size_t(flipY ? dims.y - 1 - y : y) * dims.x + (flipX ? dims.x - 1 - x : x)] =
                image[size_t(y) * dims.x + x];
    return out;
}

// Levels with smooth content (encoded for block formats): a flip through
// pixels regroups them into other blocks, which smooth content survives.
std::vector<std::vector<uint8_t>> MakeLevels(uint32_t format, Coord2u dims, uint32_t count,
                                             std::mt19937& rng) {
    std::vector<std::vector<uint8_t>> levels;
    for (uint32_t i = 0; i < count; ++i) {
        const Coord2u d = ImgCalcLevelDims(dims, i);
        std::vector<uint32_t> argb(size_t(d.x) * d.y);
        // One draw for each level shifts its colours, so levels of the same chain differ in more
        // than size.
        const uint32_t base = rng();
        // The ramps must stay below 256, or a channel would carry into the next one. At x = y =
        // 15, the largest position used here, alpha is 128 + 105 = 233, red at most 63 + 150 =
        // 213, green 63 + 120 = 183 and blue 63 + 150 = 213.
        for (uint32_t y = 0; y < d.y; ++y)
            for (uint32_t x = 0; x < d.x; ++x)
                argb[size_t(y) * d.x + x] = (128 + 7 * x) << 24 | (base % 64 + 10 * x) << 16 |
                                            ((base >> 8) % 64 + 8 * y) << 8 |
                                            ((base >> 16) % 64 + 5 * (x + y));
        std::vector<uint8_t> level(size_t(ImgCalcFormatLevelSize(format, dims, i)));
        const ImgBltKernel* k = format == GR_FORMAT_A8R8G8B8
                                    ? ImgBltFindKernel({GR_FORMAT_A8R8G8B8, GR_FORMAT_A8R8G8B8, 0})
                                    : ImgBltFindKernel({format, GR_FORMAT_A8R8G8B8, 0});
        k->Blt(level.data(), nullptr, nullptr, RowBytes(format, d.x), reinterpret_cast<uint8_t*>(argb.data()),
               nullptr, d.x * 4, d);
        levels.push_back(std::move(level));
    }
    return levels;
}

// Every level comes out mirrored: exactly where whole pixels, whole blocks or
// index fields move, and up to the re-encoding loss where a level goes
// through A8R8G8B8.
TEST(ImgFlip, EveryLevelComesOutMirrored) {
    // The fixed seed makes each run use the same pixels, so a failure can be repeated.
    std::mt19937 rng(6);
    struct Case {
        Coord2u dims;
        uint32_t levels;
    } sizes[] = {{{16, 16}, 5}, {{5, 3}, 3},  {{4, 4}, 3}, {{12, 8}, 4},
                 {{2, 16}, 5},  {{16, 4}, 5}, {{4, 2}, 3}, {{7, 1}, 3}};
    // The uncompressed formats cover pixels of 4, 3, 2 and 1 bytes, the others blocks of 8 and of
    // 16 bytes.
    const uint32_t formats[] = {GR_FORMAT_A8R8G8B8, GR_FORMAT_R8G8B8, GR_FORMAT_R5G6B5, GR_FORMAT_L8,
                                GR_FORMAT_DXT1,     GR_FORMAT_DXT3,   GR_FORMAT_DXT5,   GR_FORMAT_DXTA,
                                GR_FORMAT_DXTL,     GR_FORMAT_DXTN};
    for (uint32_t format : formats) {
        const bool compressed = ImgFmtClassify(format) & IMG_FMT_COMPRESSED;
        for (const Case& c : sizes) {
            for (auto [fx, fy] : {std::pair{1u, 0u}, {0u, 1u}, {1u, 1u}}) {
                SCOPED_TRACE(testing::Message() << "format " << format << " " << c.dims.x << "x" << c.dims.y
                                                << " flip " << fx << fy);
                // The flip works in place, so each combination starts from newly made levels.
                std::vector<std::vector<uint8_t>> levels = MakeLevels(format, c.dims, c.levels, rng);
                std::vector<std::vector<uint32_t>> expected;
                // The reference comes from the decoded level, not from the generated pixels; the
                // loss of the first encoding is then on both sides and cannot hide or cause a
                // difference.
                for (uint32_t i = 0; i < c.levels; ++i) {
                    const Coord2u d = ImgCalcLevelDims(c.dims, i);
                    expected.push_back(Mirror(Decode(levels[i], format, d), d, fx, fy));
                }
                std::vector<uint8_t*> table;
                for (auto& level : levels)
                    table.push_back(level.data());
                ImgFlipImage(table.data(), format, c.dims.x, c.dims.y, c.levels, fx, fy);
                // Once cleared, this stays false for the rest of the chain, so smaller levels
                // after a re-encoded one are held only to the PSNR limit, even if they fit a
                // single block.
                bool exact = true;  // until a level needs the buffered pass
                for (uint32_t i = 0; i < c.levels; ++i) {
                    const Coord2u d = ImgCalcLevelDims(c.dims, i);
                    // A horizontal flip alone does not care about the height: an 8 x 2 level still
                    // mirrors by whole blocks. With flipY the same level would need rows from
                    // outside the image, so it counts as neither whole nor single.
                    const bool whole = !compressed || (d.x % 4 == 0 && (!fy || d.y % 4 == 0));
                    const bool single = d.x <= 4 && d.y <= 4;
                    exact = exact && (whole || single);
                    const std::vector<uint32_t> got = Decode(levels[i], format, d);
                    if (exact)
                        EXPECT_EQ(got, expected[i]) << "level " << i;
                    else
                        EXPECT_GE(ImgTestPsnr(got, expected[i], true), 28.0) << "level " << i;
                }
            }
        }
    }
}

// Random bytes serve as blocks here, since only the movement of bits matters and not the picture.
// The final call passes a null level table with both flips 0, so ImgFlipImage has to return before
// it reads the table.
TEST(ImgFlip, BlockFieldsAndEndPoints) {
    // DXT5 12 x 8, vertical: the rows of blocks trade places, the alpha end
    // points stay with their block and the four 12-bit index rows reverse.
    std::mt19937 rng(8);
    // 12 x 8 pixels are 3 x 2 blocks of 16 bytes.
    std::vector<uint8_t> level(6 * 16);
    for (auto& b : level)
        b = uint8_t(rng());
    const std::vector<uint8_t> before = level;
    uint8_t* table[1] = {level.data()};
    ImgFlipImage(table, GR_FORMAT_DXT5, 12, 8, 1, 0, 1);
    for (int b = 0; b < 6; ++b) {
        const uint8_t* now = level.data() + 16 * b;
        // With three blocks in a row, block b comes from b + 3 modulo 6: block 0 from block 3,
        // block 4 from block 1.
        const uint8_t* was = before.data() + 16 * ((b + 3) % 6);
        EXPECT_EQ(now[0], was[0]);
        EXPECT_EQ(now[1], was[1]);
        // The sixteen 3-bit alpha indices fill the six bytes after the two end points. Copied into
        // the low bytes of a zeroed 64-bit value on a little-endian machine, index row r starts at
        // bit 12 * r, so row 0 is compared with the old bits 36 to 47.
        uint64_t a = 0, w = 0;
        memcpy(&a, now + 2, 6);
        memcpy(&w, was + 2, 6);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ((a >> (12 * row)) & 0xFFF, (w >> (12 * (3 - row))) & 0xFFF);
        EXPECT_EQ(0, memcmp(now + 8, was + 8, 4));  // colour end points
    }

    // DXT5 2 x 2, horizontal: pixels (0,0)/(1,0) and (0,1)/(1,1) trade their
    // 3-bit indices; the other twelve stay.
    std::vector<uint8_t> block(16);
    for (auto& b : block)
        b = uint8_t(rng());
    const std::vector<uint8_t> original = block;
    ImgFlipSubBlock(block.data(), GR_FORMAT_DXT5, {2, 2}, 1, 0);
    uint64_t a = 0, w = 0;
    memcpy(&a, block.data() + 2, 6);
    memcpy(&w, original.data() + 2, 6);
    // Pixels are numbered y * 4 + x even when the level is smaller than the block, so pixel (1,1)
    // is number 5 and its index starts at bit 15.
    auto field = [](uint64_t v, int pixel) { return (v >> (3 * pixel)) & 7; };
    EXPECT_EQ(field(a, 0), field(w, 1));
    EXPECT_EQ(field(a, 1), field(w, 0));
    EXPECT_EQ(field(a, 4), field(w, 5));
    EXPECT_EQ(field(a, 5), field(w, 4));
    for (int p : {2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        EXPECT_EQ(field(a, p), field(w, p)) << p;
    EXPECT_EQ(block[0], original[0]);
    EXPECT_EQ(block[1], original[1]);

    // A 1 x 1 level does not change.
    std::vector<uint8_t> tiny = original;
    // A DXT1 block has 8 bytes but the vector holds 16, so the comparison also catches a write
    // behind the block.
    ImgFlipSubBlock(tiny.data(), GR_FORMAT_DXT1, {1, 1}, 1, 1);
    EXPECT_EQ(tiny, original);

    // Nothing asked: nothing touched, whatever the format.
    ImgFlipImage(nullptr, GR_FORMAT_DXTN, 4, 4, 3, 0, 0);
}

}  // namespace
