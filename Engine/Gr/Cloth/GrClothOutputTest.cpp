/*
 * Checks the triangle lists, normals and output positions on one small square, with expected
 * values that can be worked out by hand. Each test that needs a simulation builds its own from the
 * square, so none depends on another. The last test runs the full order of calls: gate, step,
 * normals, then output, where the output reads what the earlier calls left in the simulation and
 * the normal arrays.
 */
#include "Engine/Gr/Cloth/GrClothOutput.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The offset sits in the fourth column, so points are multiplied as column vectors.
GrMatrix Translation(float x, float y, float z) {
    GrMatrix m;
    GrMatrixIdentity(&m);
    m.m[0][3] = x;
    m.m[1][3] = y;
    m.m[2][3] = z;
    return m;
}

// A unit square in the z = 0 plane, vertex 0 locked: two triangles.
const float kSquare[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
// Both triangles wind the same way, so their normals point along +z and add up at the shared
// corners 0 and 2.
const uint16_t kTris[6] = {0, 1, 2, 0, 2, 3};

TEST(GrClothOutput, TwoSidedClothAddsReversedBackTriangles) {
    std::vector<uint16_t> one = GrClothBuildIndices(kTris, 6, 4, false);
    EXPECT_EQ(one, std::vector<uint16_t>(kTris, kTris + 6));
    std::vector<uint16_t> two = GrClothBuildIndices(kTris, 6, 4, true);
    const uint16_t kBack[6] = {6, 5, 4, 7, 6, 4};
    ASSERT_EQ(two.size(), 12u);
    EXPECT_EQ(std::vector<uint16_t>(two.begin() + 6, two.end()), std::vector<uint16_t>(kBack, kBack + 6));
    // Vertex 9 does not exist among 4, so the first triangle goes and 3 indices remain.
    const uint16_t bad[6] = {0, 1, 9, 0, 2, 3};
    EXPECT_EQ(GrClothBuildIndices(bad, 6, 4, false).size(), 3u);
}

TEST(GrClothOutput, NormalsAreAreaWeightedOrNearUnit) {
    GrClothSim sim;
    ASSERT_TRUE(GrClothSimInit(&sim, 4, kSquare, 12, 1));
    std::vector<float> n, prev;
    GrClothComputeNormals(sim, kTris, 6, false, &n, &prev);
    EXPECT_FLOAT_EQ(n[2], 2.0f);  // vertex 0 is in both triangles of area 1/2: 2 * 1
    EXPECT_FLOAT_EQ(n[5], 1.0f);
    std::vector<float> first = n;
    // The second call must hand the first result to prev before writing new normals. The tolerance
    // below allows for the estimated reciprocal square root.
    GrClothComputeNormals(sim, kTris, 6, true, &n, &prev);
    EXPECT_EQ(prev, first);
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(n[j * 3 + 2], 1.0f, 0.01f);
}

TEST(GrClothOutput, BeforeTheFirstUpdateDrawsTheRestShape) {
    GrClothSim sim;
    ASSERT_TRUE(GrClothSimInit(&sim, 4, kSquare, 12, 1));
    std::vector<float> n(12, 0.0f), prev(12, 0.0f);
    GrMatrix out[2] = {Translation(10, 0, 0), Translation(0, 5, 0)};
    // A single entry is enough without soft lock, as only vertex 0 is locked. It names transform
    // 1, so a free vertex moved by 5 in y would show the wrong table entry in use.
    const uint32_t groups[1] = {1};
    GrClothOutputInput in = {out, 2, groups, 1, kSquare, nullptr, n.data(), prev.data(), true};
    float pos[12], nor[12];
    ASSERT_TRUE(GrClothOutput(sim, in, pos, nor));
    EXPECT_FLOAT_EQ(pos[1], 5.0f);   // locked: its own group's transform
    EXPECT_FLOAT_EQ(pos[3], 11.0f);  // free: transform 0 of the rest position
    EXPECT_FLOAT_EQ(pos[7], 1.0f);
}

TEST(GrClothOutput, FollowsTheSimulationAndSoftLockBlendsToTheSkin) {
    GrClothSim sim;
    ASSERT_TRUE(GrClothSimInit(&sim, 4, kSquare, 12, 1));
    GrMatrix world = Translation(0, 0, 0);
    // Four entries although one vertex is locked, because the soft lock further down needs a group
    // for every vertex.
    const uint32_t group[4] = {0, 0, 0, 0};
    GrClothStepInput step = {&world, 1, group, 4, &world, 1, {0, 0, -30}, 1.0f, 0};
    // Each step is let through by the gate first. No edges are added, so nothing holds the free
    // points against the downward acceleration.
    ASSERT_TRUE(GrClothSimGate(&sim, 0.04f));
    ASSERT_TRUE(GrClothSimStep(&sim, step));
    ASSERT_TRUE(GrClothSimGate(&sim, 0.04f));
    ASSERT_TRUE(GrClothSimStep(&sim, step));
    std::vector<float> n, prev;
    GrClothComputeNormals(sim, kTris, 6, false, &n, &prev);
    float pos[12], nor[12];
    GrClothOutputInput in = {&world, 1, group, 4, kSquare, nullptr, n.data(), prev.data(), false};
    ASSERT_TRUE(GrClothOutput(sim, in, pos, nor));
    EXPECT_LT(pos[8], 0.0f);  // the free points fell
    EXPECT_EQ(pos[2], 0.0f);  // the locked one did not
    // The weights belong to vertices 1, 2 and 3: fully skinned, halfway and fully simulated. The
    // rest height is 0, so halfway is half the fall.
    const float weights[3] = {1, 0.5f, 0};
    in.softLock = weights;
    ASSERT_TRUE(GrClothOutput(sim, in, pos, nor));
    EXPECT_EQ(pos[5], 0.0f);  // fully skinned
    float fell = sim.cps[0].cur[11];
    EXPECT_NEAR(pos[8], 0.5f * sim.cps[0].cur[8], 1e-6f);
    EXPECT_NEAR(pos[11], fell, 1e-6f);
    // Vertex 2 is free, so its group 7 is checked only because soft lock is still set.
    const uint32_t badGroups[4] = {0, 0, 7, 0};
    in.vertGroups = badGroups;
    EXPECT_FALSE(GrClothOutput(sim, in, pos, nor));
}

}  // namespace
