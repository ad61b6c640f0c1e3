// Bounds and the frustum, cone and ray tests.
#include "Engine/Gr/GrBound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// A box-shaped frustum looking along +z from z = 0 to z = 100 between x, y
// = -10 .. 10; the depth range is 100.
void BoxFrustum(GrPlane planes[5]) {
    planes[0] = {{-1, 0, 0}, -10};
    planes[1] = {{0, -1, 0}, -10};
    planes[2] = {{1, 0, 0}, -10};
    planes[3] = {{0, 1, 0}, -10};
    planes[4] = {{0, 0, 1}, -100};
}

TEST(GrBound, FromPointsAndBoxes) {
    GrBound b;
    GrBoundFromPoints(&b, 0, nullptr, 12);
    EXPECT_EQ(b.m_sphereRadius, 0.0f);  // cleared
    EXPECT_EQ(b.m_center.x, 0.0f);
    const float one[4] = {3, 4, 5, 99};
    GrBoundFromPoints(&b, 1, one, 16);
    EXPECT_EQ(b.m_center.x, 3.0f);
    EXPECT_EQ(b.m_center.z, 5.0f);
    EXPECT_EQ(b.m_boxExtent.y, 0.0f);
    EXPECT_NEAR(b.m_sphereRadius, 0.0f, 1e-6f);  // the table-driven root of 0
    const float points[3][3] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    GrBoundFromPoints(&b, 3, points, 12);
    EXPECT_EQ(b.m_center.x, 1.0f);
    EXPECT_EQ(b.m_center.y, 0.5f);
    EXPECT_NEAR(b.m_sphereRadius, std::sqrt(1.25f), 0.01f);  // not the half diagonal of a wider box
    GrBoundFromBox(&b, {-1, -2, -3}, {1, 2, 3});
    EXPECT_NEAR(b.m_sphereRadius, std::sqrt(14.0f), 0.02f);
    EXPECT_TRUE(GrBoundOverlapsBox(b, {0.5f, 0, 0}, {4, 4, 4}));
    EXPECT_FALSE(GrBoundOverlapsBox(b, {1, 0, 0}, {4, 4, 4}));  // touching is not overlapping
}

TEST(GrBound, SpheresWithANaNGiveAClearedBound) {
    const GrSphere good[2] = {{{0, 0, 0}, 1}, {{4, 0, 0}, 1}};
    GrBound b;
    GrBoundFromSpheres(&b, 2, good);
    EXPECT_EQ(b.m_center.x, 2.0f);
    EXPECT_EQ(b.m_boxExtent.x, 3.0f);
    const GrSphere bad[2] = {{{0, 0, 0}, 1}, {{std::nanf(""), 0, 0}, 1}};
    GrBoundFromSpheres(&b, 2, bad);
    EXPECT_EQ(b.m_sphereRadius, 0.0f);
    EXPECT_EQ(b.m_center.x, 0.0f);
    EXPECT_DEATH(GrBoundFromSpheres(&b, 0, good), "count");
}

TEST(GrBound, FrustumCullingAndDepth) {
    GrPlane planes[5];
    BoxFrustum(planes);
    float depth = -1;
    GrBound b;
    // A sphere touching the near plane from inside.
    GrBoundFromBox(&b, {-1, -1, 0}, {1, 1, 2});
    b.m_sphereRadius = 1;
    b.m_boxExtent = {0.5f, 0.5f, 0.5f};
    b.m_center = {0, 0, 1};
    ASSERT_TRUE(GrBoundTestFrustum(b, planes, 100, 0, nullptr, &depth));
    EXPECT_EQ(depth, 0.0009765625f);
    // Wholly behind the near plane, beyond far, outside left.
    b.m_center = {0, 0, -2};
    EXPECT_FALSE(GrBoundTestFrustum(b, planes, 100, 0, nullptr, &depth));
    EXPECT_EQ(depth, 0.0f);
    b.m_center = {0, 0, 102};
    EXPECT_FALSE(GrBoundTestFrustum(b, planes, 100, 0, nullptr, &depth));
    b.m_center = {-12, 0, 50};
    EXPECT_FALSE(GrBoundTestFrustum(b, planes, 100, 0, nullptr, &depth));
    // The depth is that of the sphere's nearest point.
    b.m_center = {0, 0, 100.4f};
    ASSERT_TRUE(GrBoundTestFrustum(b, planes, 100, 0, nullptr, &depth));
    EXPECT_NEAR(depth, (0.4f + 100 - 1) * 0.9990234375f / 100 + 0.0009765625f, 1e-6f);
    // The sphere reaches inside, but its box lies wholly beyond the far plane.
    b.m_center = {0, 0, 101};
    EXPECT_FALSE(GrBoundTestFrustum(b, planes, 100, 0, nullptr, &depth));
    // The sphere straddles the right plane but its innermost box corner is outside.
    b.m_center = {10.9f, 0, 50};
    b.m_sphereRadius = 1;
    b.m_boxExtent = {0.7f, 0.7f, 0.7f};
    EXPECT_FALSE(GrBoundTestFrustum(b, planes, 100, 0, nullptr, &depth));
    b.m_center = {10.5f, 0, 50};
    EXPECT_TRUE(GrBoundTestFrustum(b, planes, 100, 0, nullptr, &depth));
}

TEST(GrBound, OccludersHideWhatIsBehindAllFivePlanes) {
    GrPlane planes[5];
    BoxFrustum(planes);
    // An occluder volume covering x, y in -5 .. 5 beyond z = 20.
    const GrPlane occluder[5] = {
        {{0, 0, -1}, 20}, {{-1, 0, 0}, -5}, {{1, 0, 0}, -5}, {{0, -1, 0}, -5}, {{0, 1, 0}, -5}};
    GrBound b = {{0, 0, 50}, 1, {0.5f, 0.5f, 0.5f}};
    float depth;
    EXPECT_FALSE(GrBoundTestFrustum(b, planes, 100, 5, occluder, &depth));
    b.m_center = {4.5f, 0, 50};  // pokes out of the side
    EXPECT_TRUE(GrBoundTestFrustum(b, planes, 100, 5, occluder, &depth));
}

TEST(GrBound, SphereRayAndCone) {
    const GrSphere s = {{0, 0, 10}, 2};
    EXPECT_NEAR(GrSphereRayEntry(s, {0, 0, 0}, {0, 0, 1}), 8.0f, 0.02f);
    EXPECT_EQ(GrSphereRayEntry(s, {0, 0, 10}, {0, 0, 1}), 0.0f);  // from inside
    EXPECT_EQ(GrSphereRayEntry(s, {0, 0, 20}, {0, 0, 1}), std::numeric_limits<float>::infinity());
    EXPECT_EQ(GrSphereRayEntry(s, {5, 0, 0}, {0, 0, 1}), std::numeric_limits<float>::infinity());
    EXPECT_FALSE(GrSphereTestCone(s, {5, 0, 0}, {0, 0, 1}, 0.1f));
    EXPECT_TRUE(GrSphereTestCone(s, {5, 0, 0}, {0, 0, 1}, 0.31f));  // 10 x 0.31 + 2 >= 5
}

// The cheap test before many cone tests never refuses a ray that one of the
// spheres inside passes, at the distances and with the direction lengths
// (within a percent of 1) a pick meets, spheres touching the outer one from
// inside included; and it does refuse most rays that pass well wide.
TEST(GrBound, ASureMissOfTheOuterSphereIsAMissOfEverySphereInside) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1, 1);
    uint32_t refused = 0, wide = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const GrSphere outer = {{unit(rng) * 5000, unit(rng) * 5000, unit(rng) * 200}, 5 + 60 * (unit(rng) + 1)};
        GrSphere inner[4];
        for (GrSphere& s : inner) {
            MathVec3 off = {unit(rng), unit(rng), unit(rng)};
            const float len = std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z) + 1e-6f;
            s.radius = outer.radius * 0.5f * (unit(rng) + 1);
            // Some touch the outer sphere from inside.
            const float reach = (trial % 3 ? 0.5f * (unit(rng) + 1) : 1.0f) * (outer.radius - s.radius);
            s.center = {outer.center.x + off.x / len * reach, outer.center.y + off.y / len * reach,
                        outer.center.z + off.z / len * reach};
        }
        // From a point near the origin, grazing the outer sphere's cone
        // (a third of the rays), or passing near it.
        const MathVec3 o = {unit(rng) * 300, unit(rng) * 300, -100 + unit(rng) * 100};
        const float spread = trial % 2 ? 0.01f : 0.0f;
        MathVec3 w = {outer.center.x - o.x, outer.center.y - o.y, outer.center.z - o.z};
        const float dist = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
        const float aside =
            trial % 3 == 1 ? (outer.radius + dist * spread) * (1 + 0.006f * unit(rng)) : outer.radius * 3 * unit(rng);
        // A unit vector across the line to the centre.
        MathVec3 across = {-w.y, w.x, 0};
        const float acrossLen = std::sqrt(across.x * across.x + across.y * across.y);
        MathVec3 v = {w.x + across.x / acrossLen * aside, w.y + across.y / acrossLen * aside, w.z};
        const float scale = (1 + 0.0099f * unit(rng)) / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        v = {v.x * scale, v.y * scale, v.z * scale};
        // Some inner spheres touch the outer one where the ray comes nearest.
        if (trial % 3 == 1) {
            for (GrSphere& s : inner) {
                const float reach = outer.radius - s.radius;
                const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
                const float t = (w.x * v.x + w.y * v.y + w.z * v.z) / l;
                MathVec3 toRay = {v.x / l * t - w.x, v.y / l * t - w.y, v.z / l * t - w.z};
                const float n = std::sqrt(toRay.x * toRay.x + toRay.y * toRay.y + toRay.z * toRay.z) + 1e-6f;
                s.center = {outer.center.x + toRay.x / n * reach, outer.center.y + toRay.y / n * reach,
                            outer.center.z + toRay.z / n * reach};
            }
        }
        if (!GrSphereSurelyMissesCone(outer, o, v, spread))
            continue;
        ++refused;
        for (const GrSphere& s : inner)
            ASSERT_FALSE(GrSphereTestCone(s, o, v, spread)) << trial;
    }
    for (int trial = 0; trial < 1000; ++trial) {
        const GrSphere outer = {{2000 + unit(rng) * 1000, unit(rng) * 1000, 0}, 50};
        const MathVec3 o = {0, 0, 0};
        MathVec3 v = {outer.center.x, outer.center.y + 400, 0};
        const float scale = 1 / std::sqrt(v.x * v.x + v.y * v.y);
        v = {v.x * scale, v.y * scale, 0};
        wide += GrSphereSurelyMissesCone(outer, o, v, 0.01f);
    }
    EXPECT_GT(refused, 1000u);
    EXPECT_GT(wide, 900u);
    // Nothing is inside a sphere of negative radius; an infinite one holds
    // everything.
    EXPECT_TRUE(GrSphereSurelyMissesCone({{0, 0, 10}, -1}, {0, 0, 0}, {0, 0, 1}, 0.01f));
    EXPECT_FALSE(GrSphereSurelyMissesCone({{1e4f, 0, 0}, std::numeric_limits<float>::infinity()}, {0, 0, 0},
                                          {0, 0, 1}, 0.01f));
}

TEST(GrBound, PlaneFromPointsFacesByWinding) {
    GrPlane p;
    GrPlaneFromPoints(&p, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // (C - B) x (A - B) = (-1, 1, 0) x (-1, 0, 0) = (0, 0, 1)
    EXPECT_NEAR(p.normal.z, 1.0f, 0.01f);
    EXPECT_EQ(p.d, 0.0f);
}

}  // namespace
