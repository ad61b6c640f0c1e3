// Per-sample light and the triangle normal it is built on.
#include "Engine/Map/Terrain/TrnLight.h"

#include "Engine/Map/Terrain/TrnAltitude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

TEST(TrnLight, TriangleNormalIsTheUnitCross) {
    MathVec3 n;
    // World placement of a cell's top-left triangle: the normal points up (-z).
    TrnTriangleNormal(&n, {0, 96, 0}, {96, 96, 0}, {0, 0, 0});
    EXPECT_NEAR(n.x, 0, 1e-6);
    EXPECT_NEAR(n.y, 0, 1e-6);
    EXPECT_NEAR(n.z, -1, 5e-3);  // the fast reciprocal square root is good to about 0.3 %
    TrnTriangleNormal(&n, {0, 96, -96}, {96, 96, 0}, {0, 0, 0});
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-2);
    EXPECT_LT(n.z, 0);
}

TEST(TrnLight, IntensityFollowsTheSun) {
    const float flat[9] = {};
    const float up = std::asin(1.0f);
    EXPECT_EQ(TrnSampleIntensity(flat, 3, 3, 1, 1, {std::cos(up), 0, std::sin(up)}), 255);
    EXPECT_EQ(TrnSampleIntensity(flat, 3, 3, 1, 1, {1, 0, 0}), 0);
    // Under a low sun the two slopes along x lie on either side of flat ground.
    const float slope[9] = {0, -96, -192, 0, -96, -192, 0, -96, -192};
    const MathVec3 low = {std::cos(0.3f), 0, std::sin(0.3f)};
    const uint8_t flatLight = TrnSampleIntensity(flat, 3, 3, 1, 1, low);
    EXPECT_GT(TrnSampleIntensity(slope, 3, 3, 1, 1, low), flatLight);
    const float away[9] = {-192, -96, 0, -192, -96, 0, -192, -96, 0};
    EXPECT_LT(TrnSampleIntensity(away, 3, 3, 1, 1, low), flatLight);
    // Ground turned from the sun (the light's dot product below zero) is
    // dark, not negative: the sun under the ground, and a 45 degree slope
    // facing away from a sun at 17 degrees.
    EXPECT_EQ(TrnSampleIntensity(flat, 3, 3, 1, 1, {std::cos(-up), 0, std::sin(-up)}), 0);
    EXPECT_EQ(TrnSampleIntensity(away, 3, 3, 1, 1, low), 0);
    // The whole terrain, chunk-major in and out.
    std::vector<float> heights(64 * 32, -40.0f);
    std::vector<uint8_t> out;
    const uint32_t dims[2] = {64, 32};
    TrnComputeIntensity(dims, {std::cos(up), 0, std::sin(up)}, heights.data(), &out);
    ASSERT_EQ(out.size(), 2048u);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[2047], 255);
}

// The whole-terrain pass (which works on several samples at once inside
// the grid) gives every sample exactly what the one-sample form gives, on
// ground with flat patches, gentle slopes, cliffs and steps, under several
// suns.
TEST(TrnLight, WholeTerrainMatchesEverySampleExactly) {
    const uint32_t dims[2] = {96, 64};
    const uint32_t w = dims[0], h = dims[1];
    std::vector<float> rows(size_t(w) * h);
    srand(82);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            float z = 0;
            if (x >= 20 && x < 60)
                z = -0.5f * float(x) + 3.0f * std::sin(float(y) / 3);  // slopes
            if (y >= 40)
                z = float(rand() % 2000) - 1000;  // a field of cliffs
            if (x >= 70 && y < 20)
                z = (x / 4 + y / 4) % 2 ? -100000.0f : 50000.0f;  // huge steps
            rows[size_t(y) * w + x] = z;
        }
    std::vector<float> chunkMajor(rows.size());
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            chunkMajor[size_t((y / 32) * (w / 32) + x / 32) * 1024 + (y % 32) * 32 + x % 32] = rows[size_t(y) * w + x];
    for (float elevation : {1.5707964f, 0.7f, 0.05f}) {
        const MathVec3 light = {std::cos(elevation), 0, std::sin(elevation)};
        std::vector<uint8_t> out = {7};  // appended after what is there
        TrnComputeIntensity(dims, light, chunkMajor.data(), &out);
        ASSERT_EQ(out.size(), rows.size() + 1);
        EXPECT_EQ(out[0], 7);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const size_t at = 1 + size_t((y / 32) * (w / 32) + x / 32) * 1024 + (y % 32) * 32 + x % 32;
                ASSERT_EQ(out[at], TrnSampleIntensity(rows.data(), w, h, x, y, light))
                    << "sample " << x << "," << y << " elevation " << elevation;
            }
    }
}

}  // namespace
