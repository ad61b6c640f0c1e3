/*
 * Runs the mip generator over small in-memory chains and compares what it writes with values
 * worked out separately. Chain supplies the level buffers and the pointer table that
 * ImgMipGenerate takes; a test fills level 0, generates the rest and reads the buffers back. The
 * A8R8G8B8 chain is checked against ReferenceWeighted, other results against literal values or
 * short sums. The DXT1 and DXT5 checks pass through Encode and Decode, so they also rest on the
 * blit kernels.
 */
#include "Engine/Gr/Img/ImgMip.h"

#include "Engine/Gr/Img/ImgBltKernel.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The table points into the level vectors, so a copied Chain would still write to the buffers of
// the one it was copied from. Levels start out holding the fill byte, which makes an untouched
// level recognisable.
struct Chain {
    std::vector<std::vector<uint8_t>> levels;
    std::vector<uint8_t*> table;

    Chain(uint32_t format, Coord2u dims, uint32_t count, uint8_t fill = 0xAB) {
        for (uint32_t i = 0; i < count; ++i)
            levels.emplace_back(size_t(ImgCalcFormatLevelSize(format, dims, i)), fill);
        for (auto& level : levels)
            table.push_back(level.data());
    }
};

uint32_t Load32(const std::vector<uint8_t>& bytes, size_t i) {
    uint32_t v;
    memcpy(&v, bytes.data() + 4 * i, 4);
    return v;
}

// The weighted rule, written straight from its definition.
uint32_t ReferenceWeighted(const std::vector<uint32_t>& px) {
    const uint32_t n = uint32_t(px.size());
    bool equal = true;
    uint32_t alphaSum = 0;
    for (uint32_t p : px) {
        equal = equal && (p >> 24) == (px[0] >> 24);
        alphaSum += p >> 24;
    }
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        uint32_t sum = 0, weighted = 0;
        for (uint32_t p : px) {
            sum += (p >> shift) & 0xFF;
            weighted += ((p >> shift) & 0xFF) * (p >> 24);
        }
        // Equal alphas take the rounded mean, differing ones truncate the weighted mean. alphaSum
        // divides only when alphas differ, so at least one is above 0. For 0xFF0000FF and
        // 0x00FF0000, blue is 255 * 255 / 255 = 255, red is 0 and alpha is 255 / 2 = 127.
        out |= (equal ? (sum + n / 2) / n : weighted / alphaSum) << shift;
    }
    return out | (equal ? px[0] >> 24 : alphaSum / n) << 24;
}

TEST(ImgMip, ArgbChainFollowsTheWeightedRule) {
    std::mt19937 rng(9);
    // 16 x 4 shrinks to 8 x 2, 4 x 1, 2 x 1 and 1 x 1, so one chain covers 2 x 2 and 2 x 1 groups.
    const Coord2u dims{16, 4};
    Chain chain(GR_FORMAT_A8R8G8B8, dims, 5);
    for (size_t i = 0; i < chain.levels[0].size(); i += 4) {
        const uint32_t p = uint32_t(rng()) & (rng() % 3 ? 0xFFFFFFFFu : 0x80FFFFFFu);
        memcpy(chain.levels[0].data() + i, &p, 4);
    }
    ImgMipGenerate(chain.table.data(), GR_FORMAT_A8R8G8B8, dims, nullptr, 1, 5);
    for (uint32_t level = 1; level < 5; ++level) {
        const Coord2u prev = ImgCalcLevelDims(dims, level - 1), next = ImgCalcLevelDims(dims, level);
        for (uint32_t y = 0; y < next.y; ++y) {
            for (uint32_t x = 0; x < next.x; ++x) {
                std::vector<uint32_t> px;
                // A side that did not shrink contributes a single row or column: from 4 x 1 to 2 x
                // 1, pixel x = 1 reads columns 2 and 3 of row 0.
                for (uint32_t sy = (prev.y > next.y ? 2 * y : y); sy <= (prev.y > next.y ? 2 * y + 1 : y);
                     ++sy)
                    for (uint32_t sx = (prev.x > next.x ? 2 * x : x); sx <= (prev.x > next.x ? 2 * x + 1 : x);
                         ++sx)
                        px.push_back(Load32(chain.levels[level - 1], size_t(sy) * prev.x + sx));
                EXPECT_EQ(Load32(chain.levels[level], size_t(y) * next.x + x), ReferenceWeighted(px))
                    << "level " << level << " at " << x << "," << y;
            }
        }
    }
}

TEST(ImgMip, PixelRules) {
    // Equal alphas: the rounded average; blue (48 + 48 + 49 + 49 + 2) / 4 = 49.
    EXPECT_EQ(ImgMipAverage4(0xFF102030, 0xFF102030, 0xFF102031, 0xFF102031), 0xFF102031u);
    // Opaque blue and clear red: the clear pixel adds no colour; alpha truncates.
    EXPECT_EQ(ImgMipAverage2(0xFF0000FF, 0x00FF0000), 0x7F0000FFu);
    // 64 * 255 / 128 is 127.5, cut to 127 = 0x7F. With alpha 0, as in the next check, the pixel
    // comes back unchanged.
    EXPECT_EQ(ImgMipUnpremultiply(0x80404040), 0x807F7F7Fu);
    EXPECT_EQ(ImgMipUnpremultiply(0x00123456), 0x00123456u);

    // A1R5G5B5: one opaque pixel of four gives a clear pixel of its colour,
    // two give an opaque pixel of their truncated mean.
    Chain one(GR_FORMAT_A1R5G5B5, {2, 2}, 2);
    // One opaque blue and three clear greens: the greens add no colour, and one opaque pixel of
    // four does not set the alpha bit.
    const uint16_t a[4] = {0x801F, 0x03E0, 0x03E0, 0x03E0};
    memcpy(one.levels[0].data(), a, 8);
    ImgMipGenerate(one.table.data(), GR_FORMAT_A1R5G5B5, {2, 2}, nullptr, 1, 2);
    EXPECT_EQ(one.levels[1][0] | one.levels[1][1] << 8, 0x001F);
    const uint16_t b[4] = {0x801F, 0x8010, 0x03E0, 0x03E0};
    memcpy(one.levels[0].data(), b, 8);
    ImgMipGenerate(one.table.data(), GR_FORMAT_A1R5G5B5, {2, 2}, nullptr, 1, 2);
    EXPECT_EQ(one.levels[1][0] | one.levels[1][1] << 8, 0x8000 | (0x1F + 0x10) / 2);

    // X1R5G5B5 results never carry bit 15.
    Chain x(GR_FORMAT_X1R5G5B5, {2, 1}, 2);
    const uint16_t c[2] = {0xFFFF, 0xFFFF};
    memcpy(x.levels[0].data(), c, 4);
    ImgMipGenerate(x.table.data(), GR_FORMAT_X1R5G5B5, {2, 1}, nullptr, 1, 2);
    EXPECT_EQ(x.levels[1][0] | x.levels[1][1] << 8, 0x7FFF);
}

TEST(ImgMip, ThinImagesShrinkAlongOneAxis) {
    // 8 x 1 in L8 (plain rule): 4 x 1, 2 x 1, 1 x 1.
    Chain wide(GR_FORMAT_L8, {8, 1}, 4);
    const uint8_t row[8] = {0, 2, 10, 20, 100, 101, 200, 255};
    memcpy(wide.levels[0].data(), row, 8);
    ImgMipGenerate(wide.table.data(), GR_FORMAT_L8, {8, 1}, nullptr, 1, 4);
    // Each level is made from the rounded level above, not from level 0: the last is (8 + 165 + 1)
    // / 2 = 87, while the mean of the eight bytes is 86.
    EXPECT_EQ(wide.levels[1], (std::vector<uint8_t>{1, 15, 101, 228}));
    EXPECT_EQ(wide.levels[2], (std::vector<uint8_t>{8, 165}));
    EXPECT_EQ(wide.levels[3], (std::vector<uint8_t>{87}));

    Chain tall(GR_FORMAT_L8, {1, 8}, 4);
    memcpy(tall.levels[0].data(), row, 8);
    ImgMipGenerate(tall.table.data(), GR_FORMAT_L8, {1, 8}, nullptr, 1, 4);
    EXPECT_EQ(tall.levels[1], wide.levels[1]);
    EXPECT_EQ(tall.levels[3], wide.levels[3]);

    // 4 x 2: level 1 (2 x 1) from 2 x 2 groups, level 2 (1 x 1) from a pair.
    Chain mixed(GR_FORMAT_L8, {4, 2}, 3);
    memcpy(mixed.levels[0].data(), row, 8);
    ImgMipGenerate(mixed.table.data(), GR_FORMAT_L8, {4, 2}, nullptr, 1, 3);
    // The sums 205 and 487 give 51 and 121; the pair then gives (51 + 121 + 1) / 2 = 86.
    EXPECT_EQ(mixed.levels[1],
              (std::vector<uint8_t>{(0 + 2 + 100 + 101 + 2) / 4, (10 + 20 + 200 + 255 + 2) / 4}));
    EXPECT_EQ(mixed.levels[2][0], (mixed.levels[1][0] + mixed.levels[1][1] + 1) / 2);

    // Nothing to do when every level is there already.
    Chain same(GR_FORMAT_L8, {4, 4}, 2, 0x5A);
    ImgMipGenerate(same.table.data(), GR_FORMAT_L8, {4, 4}, nullptr, 2, 2);
    EXPECT_EQ(same.levels[1], std::vector<uint8_t>(4, 0x5A));
}

// Kernels are looked up by destination format, then source format. The block pitch rounds a
// partial block up: a DXT5 row 2 pixels wide is (2 + 3) / 4 = 1 block.
std::vector<uint32_t> Decode(const std::vector<uint8_t>& blocks, uint32_t format, Coord2u dims) {
    std::vector<uint32_t> out(size_t(dims.x) * dims.y);
    ImgBltFindKernel({GR_FORMAT_A8R8G8B8, format, 0})
        ->Blt(reinterpret_cast<uint8_t*>(out.data()), nullptr, nullptr, dims.x * 4, blocks.data(), nullptr,
              (dims.x + 3) / 4 * ImgFmtGetBlockBytes(format), dims);
    return out;
}

void Encode(std::vector<uint8_t>* blocks, uint32_t format, const std::vector<uint32_t>& argb, Coord2u dims) {
    ImgBltFindKernel({format, GR_FORMAT_A8R8G8B8, 0})
        ->Blt(blocks->data(), nullptr, nullptr, (dims.x + 3) / 4 * ImgFmtGetBlockBytes(format),
              reinterpret_cast<const uint8_t*>(argb.data()), nullptr, dims.x * 4, dims);
}

TEST(ImgMip, BlockLevels) {
    // DXT1 2 x 2 from 4 x 4: the block repeats the four filtered pixels.
    Chain dxt1(GR_FORMAT_DXT1, {4, 4}, 2);
    std::vector<uint32_t> quads(16);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            quads[4 * y + x] = (x < 2) == (y < 2) ? 0xFFFF0000u : 0xFF0000FFu;
    Encode(&dxt1.levels[0], GR_FORMAT_DXT1, quads, {4, 4});
    ImgMipGenerate(dxt1.table.data(), GR_FORMAT_DXT1, {4, 4}, nullptr, 1, 2);
    // Decoding the 2 x 2 level as 4 x 4 exposes the pixels of the block that lie outside the
    // level.
    const std::vector<uint32_t> small = Decode(dxt1.levels[1], GR_FORMAT_DXT1, {4, 4});
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(small[4 * y + x], small[4 * (y % 2) + x % 2]) << x << "," << y;
    EXPECT_EQ(small[0], 0xFFFF0000u);
    EXPECT_EQ(small[1], 0xFF0000FFu);

    // DXT5 4 x 16: level 1 (2 x 8) reads each of the four blocks in its row.
    Chain dxt5(GR_FORMAT_DXT5, {4, 16}, 2);
    std::vector<uint32_t> bands(64);
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu};
    for (uint32_t i = 0; i < 64; ++i)
        bands[i] = colours[i / 16];
    Encode(&dxt5.levels[0], GR_FORMAT_DXT5, bands, {4, 16});
    ImgMipGenerate(dxt5.table.data(), GR_FORMAT_DXT5, {4, 16}, nullptr, 1, 2);
    const std::vector<uint32_t> half = Decode(dxt5.levels[1], GR_FORMAT_DXT5, {2, 8});
    // Each source block is 4 rows high and leaves 2 rows, hence colours[y / 2]. The white band
    // keeps alpha 0x80, as its groups have equal alphas.
    for (uint32_t y = 0; y < 8; ++y)
        EXPECT_EQ(half[2 * y], colours[y / 2]) << y;

    // DXTL averages its brightness factor like a channel: columns of factor
    // 255 and 0 give 128.
    Chain dxtl(GR_FORMAT_DXTL, {4, 4}, 2);
    std::vector<uint8_t>& top = dxtl.levels[0];
    std::fill(top.begin(), top.end(), 0);
    top[0] = 255;  // a0 = 255, a1 = 0: index 0 is 255, index 1 is 0
    uint64_t indices = 0;
    // i & 1 is the column's parity, as rows hold four pixels. The sixteen 3-bit indices fill the 6
    // bytes after the endpoints. Each 2 x 2 group holds 255, 0, 255, 0 and gives (510 + 2) / 4 =
    // 128.
    for (uint32_t i = 0; i < 16; ++i)
        indices |= uint64_t(i & 1) << (3 * i);
    memcpy(top.data() + 2, &indices, 6);
    ImgMipGenerate(dxtl.table.data(), GR_FORMAT_DXTL, {4, 4}, nullptr, 1, 2);
    uint32_t factors[16];
    ImgDxtDecodeBlock(factors, dxtl.levels[1].data(), IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_PLAIN);
    for (uint32_t p : factors)
        EXPECT_EQ(p >> 24, 128u);
}

// EXPECT_DEATH matches its second argument against the error output of the dying call, so
// rewording those assertions breaks these tests.
TEST(ImgMipDeathTest, ProgrammingErrorsStop) {
    Chain p8(GR_FORMAT_P8, {4, 4}, 2);
    EXPECT_DEATH(ImgMipGenerate(p8.table.data(), GR_FORMAT_P8, {4, 4}, nullptr, 1, 2), "PALETTED");
    Chain vu(GR_FORMAT_V8U8, {4, 4}, 2);
    EXPECT_DEATH(ImgMipGenerate(vu.table.data(), GR_FORMAT_V8U8, {4, 4}, nullptr, 1, 2), "shrink");
    // 4 x 4 reaches 1 x 1 at its third level, so a request for five asks to shrink a single pixel.
    Chain l8(GR_FORMAT_L8, {4, 4}, 5);
    EXPECT_DEATH(ImgMipGenerate(l8.table.data(), GR_FORMAT_L8, {4, 4}, nullptr, 1, 5),
                 "prevDims.y > nextDims.y");
}

}  // namespace
