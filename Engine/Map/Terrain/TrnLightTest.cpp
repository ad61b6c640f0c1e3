// Per-sample light and the triangle normal it is built on.
#include "Engine/Map/Terrain/TrnLight.h"

#include "Engine/Map/Terrain/TrnAltitude.h"

#include <gtest/gtest.h>

#include <cmath>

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
    // The whole terrain, chunk-major in and out.
    std::vector<float> heights(64 * 32, -40.0f);
    std::vector<uint8_t> out;
    const uint32_t dims[2] = {64, 32};
    TrnComputeIntensity(dims, {std::cos(up), 0, std::sin(up)}, heights.data(), &out);
    ASSERT_EQ(out.size(), 2048u);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[2047], 255);
}

}  // namespace
