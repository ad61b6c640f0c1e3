// Ground normals and ray hits on small terrains with known shapes.
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Engine/Map/Terrain/TrnTerrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A 64 x 64-sample terrain over (0, 0)-(6144, 6144) with heights h(x, y)
// at every vertex, extra column and row included.
TrnTerrain* Make(const std::function<float(uint32_t, uint32_t)>& h, uint32_t flags = 0) {
    TrnTerrain* t = TrnCreate({0, 0, 6144, 6144}, flags);
    for (uint32_t y = 0; y <= 64; ++y)
        for (uint32_t x = 0; x <= 64; ++x)
            *t->mapMgr.heights.At(x, y) = h(x, y);
    TrnMapMgrComputeAllRanges(&t->mapMgr);
    return t;
}

void ExpectNormal(const MathVec3& got, MathVec3 want, float tol = 1e-6f) {
    const float len = std::sqrt(want.x * want.x + want.y * want.y + want.z * want.z);
    EXPECT_NEAR(got.x, want.x / len, tol);
    EXPECT_NEAR(got.y, want.y / len, tol);
    EXPECT_NEAR(got.z, want.z / len, tol);
}

TEST(TrnQueryNormal, PointNormals) {
    TrnTerrain* flat = Make([](uint32_t, uint32_t) { return -50.0f; });
    MathVec3 n;
    TrnQueryNormalAtPoint(flat, {1000, 2000}, &n);
    ExpectNormal(n, {0, 0, -1});
    TrnQueryNormal(flat, {3000, 3000, 500}, &n);
    ExpectNormal(n, {0, 0, -1}, 2e-3f);
    // Off the map: the nearest point of the rectangle.
    TrnQueryNormalAtPoint(flat, {-500, 9000}, &n);
    ExpectNormal(n, {0, 0, -1});
    TrnQueryNormal(flat, {-5000, -5000, 200}, &n);
    ExpectNormal(n, {0, 0, -1});
    TrnDestroy(flat);

    // Rising toward +x by one unit of height per sample.
    TrnTerrain* rise = Make([](uint32_t x, uint32_t) { return -float(x); });
    TrnQueryNormalAtPoint(rise, {1000, 2000}, &n);
    ExpectNormal(n, {-96, 0, -9216});
    TrnQueryNormalAtPoint(rise, {6144, 0}, &n);  // the far corner
    ExpectNormal(n, {-96, 0, -9216});
    TrnDestroy(rise);

    // One raised corner: h00 = -96 in the cell whose top-left vertex is (5, 5).
    TrnTerrain* bump = Make([](uint32_t x, uint32_t y) { return x == 5 && y == 5 ? -96.0f : 0.0f; });
    const float cellX = 5 * 96, cellTop = 6144 - 5 * 96;
    TrnQueryNormalAtPoint(bump, {cellX + 80, cellTop - 8}, &n);  // fx 80, fy 8
    ExpectNormal(n, {9216, -9216, -9216});
    TrnQueryNormalAtPoint(bump, {cellX + 80, cellTop - 40}, &n);  // fx 80, fy 40
    ExpectNormal(n, {0, 0, -1});
    TrnDestroy(bump);
}

TEST(TrnQueryNormal, DiscNormals) {
    TrnTerrain* t = Make([](uint32_t x, uint32_t y) { return float((x * 7 + y * 3) % 11) * 20.0f; });
    MathVec3 point, disc;
    TrnQueryNormalAtPoint(t, {3000, 3000}, &point);
    TrnQueryNormal(t, {3000, 3000, 95.9f}, &disc);
    EXPECT_EQ(disc.x, point.x);
    EXPECT_EQ(disc.z, point.z);
    TrnQueryNormal(t, {3000, 3000, 96}, &disc);
    EXPECT_NE(disc.x, point.x);
    EXPECT_NEAR(disc.x * disc.x + disc.y * disc.y + disc.z * disc.z, 1.0f, 4e-3f);
    // At the top-left corner the range is empty: the corner's point normal.
    TrnQueryNormalAtPoint(t, {0, 6144}, &point);
    TrnQueryNormal(t, {0, 6144, 96}, &disc);
    EXPECT_EQ(disc.x, point.x);
    EXPECT_EQ(disc.y, point.y);
    EXPECT_DEATH(TrnQueryNormal(t, {0, 0, -1}, &disc), "circle.radius >= 0");
    TrnDestroy(t);
}

TEST(TrnQueryRay, SegmentsAndRays) {
    TrnTerrain* flat = Make([](uint32_t, uint32_t) { return -50.0f; });
    float t = -1;
    ASSERT_TRUE(TrnQuerySegment(flat, {1000, 1000, -1000}, {1000, 1000, 1000}, &t));
    EXPECT_NEAR(t, 0.475f, 1e-6f);
    EXPECT_FALSE(TrnQuerySegment(flat, {1000, 1000, 1000}, {1000, 1000, -1000}, &t));  // from below
    EXPECT_FALSE(TrnQuerySegment(flat, {1000, 1000, -100}, {1000, 1000, -100}, &t));   // zero length
    EXPECT_FALSE(TrnQuerySegment(flat, {NAN, 1000, -100}, {1000, 1000, 100}, &t));
    EXPECT_FALSE(TrnQuerySegment(flat, {-100, -100, -100}, {-50, -200, 100}, &t));     // off the map
    // A slanted segment crossing several chunks.
    ASSERT_TRUE(TrnQuerySegment(flat, {100, 100, -150}, {6000, 6000, 50}, &t));
    EXPECT_NEAR(t, 0.5f, 1e-5f);

    float distance = 100000;
    ASSERT_TRUE(TrnQueryRay(flat, {3000, 3000, -40050}, {0, 0, 1}, &distance));
    EXPECT_NEAR(distance, 40000.0f, 0.5f);
    distance = 100000;
    EXPECT_FALSE(TrnQueryRay(flat, {3000, 3000, -40100}, {0, 0, 1}, &distance));
    EXPECT_EQ(distance, 100000.0f);
    TrnDestroy(flat);

    // Zero floor under ground at z = 20: the floor is hit first at t = 0.5.
    TrnTerrain* low = Make([](uint32_t, uint32_t) { return 20.0f; }, TERRAIN_FLAG_ZERO_FLOOR);
    ASSERT_TRUE(TrnQuerySegment(low, {2000, 2000, -100}, {2000, 2000, 100}, &t));
    EXPECT_NEAR(t, 0.5f, 1e-6f);
    // Along the map's right edge the floor's x range excludes x1, and the
    // ground lies below the segment.
    EXPECT_FALSE(TrnQuerySegment(low, {6144, 2000, -100}, {6144, 2000, 10}, &t));
    TrnDestroy(low);
}

}  // namespace
