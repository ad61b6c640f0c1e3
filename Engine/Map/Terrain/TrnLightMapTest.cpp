// Light maps: shading by level with the shadow kernels, the DXT5 encoding
// (decoded by libsquish), relighting and the light constants.
#include "Engine/Map/Terrain/TrnLightMap.h"

#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgTestUtil.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Chunk {
    uint8_t corners[33 * 33];
    std::vector<uint8_t> shadow = std::vector<uint8_t>(TRN_SHADOW_BITMAP_BYTES, 0);
    uint8_t mask[128] = {};
    std::vector<uint8_t> buffer = std::vector<uint8_t>(TRN_LIGHT_BUFFER_BYTES, 0xCD);

    explicit Chunk(uint8_t light) { memset(corners, light, sizeof corners); }
    void Shade(uint32_t level) { TrnLightShadeRows(level, corners, shadow.data(), mask, 0, 32, buffer.data()); }
    // Sub-sample (x, y) of the chunk shadowed.
    void ShadowAt(int32_t x, int32_t y) {
        shadow[size_t(8 + y) * TRN_SHADOW_ROW_BYTES + size_t(x + 8) / 8] |= uint8_t(0x80 >> ((x + 8) % 8));
    }
    uint8_t Texel(uint32_t level, uint32_t x, uint32_t y) const { return buffer[y * (256 >> level) + x]; }
};

TEST(TrnLightMap, Level2InterpolatesTheCorners) {
    Chunk c(0);
    c.corners[2 * 33 + 3] = 10, c.corners[2 * 33 + 4] = 20, c.corners[3 * 33 + 3] = 30, c.corners[3 * 33 + 4] = 40;
    c.Shade(2);
    EXPECT_EQ(c.Texel(2, 6, 4), 10);
    EXPECT_EQ(c.Texel(2, 7, 4), 15);
    EXPECT_EQ(c.Texel(2, 6, 5), 20);
    EXPECT_EQ(c.Texel(2, 7, 5), 25);
}

TEST(TrnLightMap, Level3TakesTheTopLeftCornerAndLevel0RoundsAlongTheDiagonal) {
    Chunk c(0);
    c.corners[0] = 100, c.corners[1] = 200, c.corners[33] = 50, c.corners[34] = 0;
    c.Shade(3);
    EXPECT_EQ(c.Texel(3, 0, 0), 100);
    c.Shade(0);
    EXPECT_EQ(c.Texel(0, 0, 0), 100);
    EXPECT_EQ(c.Texel(0, 4, 0), 150);  // (800 + 400 + 4) / 8
    EXPECT_EQ(c.Texel(0, 7, 7), 31);   // below the diagonal: (0 + 1 x 50 + 1 x 200 + 4) / 8
}

TEST(TrnLightMap, WhollyShadowedCellIsDarkAtEveryLevel) {
    for (uint32_t level = 0; level < 4; ++level) {
        Chunk c(255);
        c.mask[9 * 4 + 1] = 0x20;  // cell (10, 9)
        c.Shade(level);
        const uint32_t n = 8 >> level;
        for (uint32_t r = 0; r < n; ++r)
            for (uint32_t k = 0; k < n; ++k)
                EXPECT_EQ(c.Texel(level, 10 * n + k, 9 * n + r), 0) << level;
        EXPECT_EQ(c.Texel(level, 11 * n, 9 * n), 255) << level;
    }
}

TEST(TrnLightMap, OneShadowedSubSampleAtLevel0) {
    Chunk c(255);
    const uint32_t x = 43, y = 60;
    c.ShadowAt(x, y);
    c.Shade(0);
    EXPECT_EQ(c.Texel(0, x, y), (12 * 255) >> 4);
    for (const auto& d : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        EXPECT_EQ(c.Texel(0, x + d.first, y + d.second), (14 * 255) >> 4);
    EXPECT_EQ(c.Texel(0, x + 1, y + 1), (15 * 255) >> 4);
    EXPECT_EQ(c.Texel(0, x + 2, y), 255);
}

TEST(TrnLightMap, ShadowKernelsOfTheCoarserLevels) {
    struct Case {
        uint32_t level;
        uint32_t tx, ty;  // texel to read
        uint8_t expect;
    };
    // Sub-samples 16..19 x 8..11 shadowed: a 4 x 4 square in cell (2, 1).
    const Case kCases[] = {
        {3, 2, 1, uint8_t((48 * 255) >> 6)},  // 16 of the cell's 64
        {2, 4, 2, uint8_t(0)},                // the whole quarter
        {2, 5, 2, uint8_t(255)},
        {1, 8, 4, uint8_t(((64 - 4 * 4 - 2 * 4 - 2 * 4 - 4) * 255) >> 6)},  // its group, right, below and diagonal
        {1, 10, 4, uint8_t((52 * 255) >> 6)},  // the square's groups as left neighbours
        {1, 11, 4, uint8_t(255)},
    };
    for (const Case& k : kCases) {
        Chunk c(255);
        for (int32_t y = 8; y < 12; ++y)
            for (int32_t x = 16; x < 20; ++x)
                c.ShadowAt(x, y);
        c.Shade(k.level);
        EXPECT_EQ(c.Texel(k.level, k.tx, k.ty), k.expect) << k.level << " " << k.tx;
    }
}

TEST(TrnLightMap, BorderShadowReachesTheEdgeTexels) {
    Chunk c(255);
    c.ShadowAt(-1, 0);  // the neighbour chunk's last column
    c.Shade(0);
    EXPECT_EQ(c.Texel(0, 0, 0), (14 * 255) >> 4);
}

// Random corners and scattered shadowed sub-samples (the border included),
// at every level, against each texel worked out on its own: the light
// interpolated in the texel's half of the cell, times the unshadowed share
// of the level's kernel (level 0: 1-2-1 over the sub-samples around the
// texel; 1: 1-2-1 over the 2 x 2 groups around it; 2: its 4 x 4 quarter;
// 3: the whole cell).
TEST(TrnLightMap, EveryLevelAgreesWithTheKernelsTexelByTexel) {
    srand(84);
    for (uint32_t level = 0; level < 4; ++level)
        for (int density : {40, 400}) {
            Chunk c(0);
            for (uint8_t& v : c.corners)
                v = uint8_t(rand() % 256);
            for (int i = 0; i < density; ++i)
                c.ShadowAt(rand() % 272 - 8, rand() % 272 - 8);
            auto bit = [&](int32_t x, int32_t y) {
                return uint32_t(c.shadow[size_t(8 + y) * TRN_SHADOW_ROW_BYTES + size_t(x + 8) / 8] >>
                                    (7 - (x + 8) % 8) & 1);
            };
            auto square = [&](int32_t x0, int32_t y0, int32_t side) {
                uint32_t s = 0;
                for (int32_t y = y0; y < y0 + side; ++y)
                    for (int32_t x = x0; x < x0 + side; ++x)
                        s += bit(x, y);
                return s;
            };
            c.Shade(level);
            const int32_t n = int32_t(8 >> level);
            for (int32_t row = 0; row < 32; ++row)
                for (int32_t col = 0; col < 32; ++col)
                    for (int32_t r = 0; r < n; ++r)
                        for (int32_t k = 0; k < n; ++k) {
                            const int32_t tl = c.corners[row * 33 + col], tr = c.corners[row * 33 + col + 1];
                            const int32_t bl = c.corners[(row + 1) * 33 + col];
                            const int32_t br = c.corners[(row + 1) * 33 + col + 1];
                            const double fx = double(k) / n, fy = double(r) / n;
                            const double v = k + r <= n ? tl + fx * (tr - tl) + fy * (bl - tl)
                                                        : br + (1 - fx) * (bl - br) + (1 - fy) * (tr - br);
                            const uint32_t light = uint32_t(std::floor(v + 0.5));
                            const int32_t cx = 8 * col, cy = 8 * row;
                            uint32_t shadowed = 0, total = 0;
                            if (level == 3) {
                                shadowed = square(cx, cy, 8), total = 64;
                            } else if (level == 2) {
                                shadowed = square(cx + 4 * k, cy + 4 * r, 4), total = 16;
                            } else {
                                const int32_t g = level == 1 ? 2 : 1;
                                for (int32_t dy = -1; dy <= 1; ++dy)
                                    for (int32_t dx = -1; dx <= 1; ++dx) {
                                        const uint32_t w = (2 - uint32_t(std::abs(dx))) * (2 - uint32_t(std::abs(dy)));
                                        shadowed += w * square(cx + g * (k + dx), cy + g * (r + dy), g);
                                        total += w * uint32_t(g * g);
                                    }
                            }
                            ASSERT_EQ(c.Texel(level, uint32_t(col * n + k), uint32_t(row * n + r)),
                                      (total - shadowed) * light / total)
                                << "level " << level << " density " << density << " cell " << col << "," << row
                                << " texel " << k << "," << r;
                        }
        }
}

TEST(TrnLightMap, EncodedMapDecodesAsTheDarknessAtEveryLevel) {
    const uint32_t level = 1, side = 128;
    std::vector<uint8_t> buffer(TRN_LIGHT_BUFFER_BYTES);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            buffer[y * side + x] = uint8_t(x + y);
    const std::vector<uint8_t> light = buffer;
    ImgLevelTable map = TrnLightEncode(level, buffer.data(), 0x84108410);
    ASSERT_TRUE(map);
    // Level 0 against the buffer, level 1 against its 2 x 2 means.
    for (uint32_t m = 0; m < 2; ++m) {
        const uint32_t s = side >> m, blocks = s / 4;
        for (uint32_t b = 0; b < blocks * blocks; b += 7) {
            uint32_t px[16];
            ImgTestSquishDecode(px, map[m] + 16 * b, squish::kDxt5);
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = 4 * (b % blocks) + i % 4, y = 4 * (b / blocks) + i / 4;
                uint32_t want = 0;
                if (m == 0) {
                    want = light[y * side + x];
                } else {
                    want = (light[2 * y * side + 2 * x] + light[2 * y * side + 2 * x + 1] +
                            light[(2 * y + 1) * side + 2 * x] + light[(2 * y + 1) * side + 2 * x + 1]) /
                           4;
                }
                EXPECT_LE(std::abs(int(px[i] >> 24) - int(255 - want)), 6) << m << " " << x << "," << y;
                EXPECT_EQ(px[i] & 0xFFFFFF, 0x848284u) << "the shadow colour 0x8410";
            }
        }
    }
    GrImageFree(map);
}

TEST(TrnLightMap, RelightRecomputesOnlyTheRectangle) {
    TrnTerrain* t = TrnCreate({0, 0, 6144, 6144}, 0);
    ASSERT_TRUE(t);
    TrnTexSetLightAngle(&t->texMgr, std::asin(1.0f));
    for (uint32_t y = 0; y <= 64; ++y)
        for (uint32_t x = 0; x <= 64; ++x)
            *t->mapMgr.intensity.At(x, y) = 7;
    TrnRelightRect(t, {32, 0, 65, 33});
    EXPECT_EQ(*t->mapMgr.intensity.At(32, 0), 255);
    EXPECT_EQ(*t->mapMgr.intensity.At(64, 32), 255);
    EXPECT_EQ(*t->mapMgr.intensity.At(31, 0), 7);
    EXPECT_EQ(*t->mapMgr.intensity.At(32, 33), 7);
    TrnDestroy(t);
}

TEST(TrnLightMap, LightConstants) {
    const TrnLightConstants c = TrnComputeLightConstants(0x00FFFFFF, 2.0f, 0x00FF8000, 0.5f, {0, 0, 0.25f});
    EXPECT_FLOAT_EQ(c.ambient[0], 0.5f);
    EXPECT_NEAR(c.ambient[1], 0.5f * 128 / 255, 1e-6);
    EXPECT_FLOAT_EQ(c.ambient[2], 0.0f);
    EXPECT_FLOAT_EQ(c.ambient[3], 1.0f);
    EXPECT_FLOAT_EQ(c.diffusePlusAmbient[0], 1.0f);
    EXPECT_NEAR(c.diffusePlusAmbient[1], 0.5f * 128 / 255 + 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(c.diffusePlusAmbient[2], 0.5f);
}

}  // namespace
