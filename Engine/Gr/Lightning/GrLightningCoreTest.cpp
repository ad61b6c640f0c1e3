/*
 * Drives the lightning core directly, without a device, and checks its public state and the
 * vertices and indices it writes. Each test initialises a core, adds targets and sources, then
 * updates it with chosen masks. Where an exact number of bolts matters, the source's accumulator
 * is overwritten after adding, because its starting phase is random. Ranges of {0, 0} make the
 * ends points, so positions can be compared with known values.
 */
#include "Engine/Gr/Lightning/GrLightningCore.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

const float kOrigin[3] = {0, 0, 0};
const float kAhead[3] = {0, 0, 10};

GrMatrix Identity() {
    GrMatrix m;
    GrMatrixIdentity(&m);
    return m;
}

// One point source at the origin and targets along z, no jitter.
GrLightningCore MakeLightning(uint32_t segments = 4, float regeneration = 0.0f, float jitter = 0.0f) {
    GrLightningCore l;
    // Every bolt lives exactly 10 s, so in the short tests none expires and the bolt count only
    // reflects firing.
    GrLightningCoreInit(&l, {10.0f, 10.0f}, regeneration, segments, 0.0f, 1.0f, 0.5f, jitter, 0);
    return l;
}

TEST(GrLightningCore, PeriodSpawnsByAccumulatedTime) {
    GrLightningCore l = MakeLightning();
    GrLightningCoreAddTarget(&l, GR_LIGHTNING_SHAPE_SPHERE, {0, 0}, kAhead);
    GrLightningCoreAddSource(&l, GR_LIGHTNING_SHAPE_SPHERE, 0.1f, {0, 0}, kOrigin, 1);
    // 0.05 + 0.2 = 0.25 passes the 0.1 period twice and leaves 0.05.
    l.sources[0].accumulator = 0.05f;
    EXPECT_TRUE(GrLightningCoreUpdate(&l, 0.2f, 1, 1));
    EXPECT_EQ(l.bolts.size(), 2u);
    EXPECT_NEAR(l.sources[0].accumulator, 0.05f, 1e-5f);
}

TEST(GrLightningCore, LongUpdateCountsAsOneSecond) {
    GrLightningCore l;
    GrLightningCoreInit(&l, {3.0f, 3.0f}, 0.0f, 2, 0.0f, 1.0f, 0.5f, 0.0f, 0);
    GrLightningCoreAddTarget(&l, GR_LIGHTNING_SHAPE_SPHERE, {0, 0}, kAhead);
    GrLightningCoreAddSource(&l, GR_LIGHTNING_SHAPE_SPHERE, 0.5f, {0, 0}, kOrigin, 1);
    l.sources[0].accumulator = 0.0f;
    GrLightningCoreUpdate(&l, 5.0f, 1, 1);
    ASSERT_EQ(l.bolts.size(), 1u);  // 1 s of feeding at 0.5 s: one bolt (the accumulator must pass the period)
    // A source mask of 0 stops the firing, so this step only ages the bolt, by 1 s instead of 5.
    GrLightningCoreUpdate(&l, 5.0f, 0, 1);
    EXPECT_FLOAT_EQ(l.bolts[0].age, 1.0f);
}

TEST(GrLightningCore, BoltsGoOnlyToAllowedTargets) {
    GrRandSeed(4);
    GrLightningCore l = MakeLightning();
    for (int i = 0; i < 3; ++i) {
        const float p[3] = {float(i), 0, 10};
        GrLightningCoreAddTarget(&l, GR_LIGHTNING_SHAPE_SPHERE, {0, 0}, p);
    }
    // Mask 0x4 allows target 2 alone, and the 0.01 s period yields about 50 bolts in half a
    // second, enough to show a wrong choice.
    GrLightningCoreAddSource(&l, GR_LIGHTNING_SHAPE_SPHERE, 0.01f, {0, 0}, kOrigin, 0x4);
    GrLightningCoreUpdate(&l, 0.5f, 1, 0x7);
    ASSERT_GT(l.bolts.size(), 10u);
    for (const LightningBolt& b : l.bolts)
        EXPECT_EQ(b.target, 2u);
    // A mask sharing no bit with the source's spawns nothing.
    size_t before = l.bolts.size();
    // 0x3 and 0x4 share no bit, and the bolts are far from expiring, so the count must not grow.
    GrLightningCoreUpdate(&l, 0.5f, 1, 0x3);
    EXPECT_LE(l.bolts.size(), before);
}

TEST(GrLightningCore, MovingASourceMovesItsBoltsWithoutNewPaths) {
    GrLightningCore l = MakeLightning(4, 0.0f, 1.0f);
    GrLightningCoreAddTarget(&l, GR_LIGHTNING_SHAPE_SPHERE, {0, 0}, kAhead);
    GrLightningCoreAddSource(&l, GR_LIGHTNING_SHAPE_SPHERE, 0.1f, {0, 0}, kOrigin, 1);
    // A full period is stored already, so the 0.01 s update tips it over and fires exactly one
    // bolt.
    l.sources[0].accumulator = 0.1f;
    GrLightningCoreUpdate(&l, 0.01f, 1, 1);
    ASSERT_EQ(l.bolts.size(), 1u);
    std::vector<float> path = l.bolts[0].path;
    const float moved[3] = {3, 0, 0};
    GrLightningCoreSetSource(&l, 0, GR_LIGHTNING_SHAPE_SPHERE, 0.1f, {0, 0}, moved, 1);
    EXPECT_EQ(l.bolts[0].start[0], 3.0f);
    for (int f = 0; f < 5; ++f)
        GrLightningCoreUpdate(&l, 0.05f, 0, 1);
    EXPECT_EQ(l.bolts[0].path, path);  // regeneration rate 0 keeps the path
    // The shared texture offset changes only when paths are regenerated, so it too stays at its
    // initial value.
    EXPECT_EQ(l.textureOffset, 0.0f);
}

TEST(GrLightningCore, OneSegmentBoltIsFourVerticesAndTwoTriangles) {
    GrLightningCore l = MakeLightning(1);
    GrLightningCoreAddTarget(&l, GR_LIGHTNING_SHAPE_SPHERE, {0, 0}, kAhead);
    GrLightningCoreAddSource(&l, GR_LIGHTNING_SHAPE_SPHERE, 0.1f, {0, 0}, kOrigin, 1);
    l.sources[0].accumulator = 0.1f;
    GrLightningCoreUpdate(&l, 0.01f, 1, 1);
    ASSERT_EQ(GrLightningCoreVertexCount(l), 4u);
    ASSERT_EQ(GrLightningCoreIndexCount(l), 6u);
    CloudVertex v[4];
    uint16_t idx[6];
    GrLightningCoreOutput(l, v, idx, Identity(), Identity(), 0);
    // With one segment only the two tip triangles remain, and they share the edge between vertices
    // 1 and 2.
    const uint16_t kIdx[6] = {0, 2, 1, 1, 2, 3};
    EXPECT_EQ(std::vector<uint16_t>(idx, idx + 6), std::vector<uint16_t>(kIdx, kIdx + 6));
}

// The jitter axes are built from the x and y parts of the bolt's direction, which are both zero
// here.
TEST(GrLightningCore, BoltAlongZIsStraightWhateverTheJitter) {
    GrLightningCore l = MakeLightning(6, 0.0f, 5.0f);
    GrLightningCoreAddTarget(&l, GR_LIGHTNING_SHAPE_SPHERE, {0, 0}, kAhead);
    GrLightningCoreAddSource(&l, GR_LIGHTNING_SHAPE_SPHERE, 0.1f, {0, 0}, kOrigin, 1);
    l.sources[0].accumulator = 0.1f;
    GrLightningCoreUpdate(&l, 0.01f, 1, 1);
    std::vector<CloudVertex> v(GrLightningCoreVertexCount(l));
    std::vector<uint16_t> idx(GrLightningCoreIndexCount(l));
    GrMatrix camera = Identity();
    // This view translation puts the eye at x = 5. At the origin it would sit on the bolt's start
    // and the ribbon would have no width.
    camera.m[0][3] = -5.0f;  // the eye off the bolt's axis
    GrLightningCoreOutput(l, v.data(), idx.data(), Identity(), camera, 0);
    // Skips the two tips and averages each edge pair, which cancels the ribbon's width and leaves
    // the centre line.
    for (uint32_t i = 1; i + 1 < v.size(); i += 2) {
        EXPECT_NEAR(0.5f * (v[i].position[0] + v[i + 1].position[0]), 0.0f, 1e-5f);
        EXPECT_NEAR(0.5f * (v[i].position[1] + v[i + 1].position[1]), 0.0f, 1e-5f);
    }
    for (uint16_t i : idx)
        EXPECT_LT(i, v.size());
}

TEST(GrLightningCore, HostileCountsAndPeriodsAreClamped) {
    GrLightningCore l = MakeLightning(0);
    EXPECT_EQ(l.params.numSegments, 1u);
    // Two more than the limit of 31, with unknown shapes and a zero period, so each check is
    // exercised.
    for (uint32_t i = 0; i < 33; ++i) {
        GrLightningCoreAddSource(&l, 7, 0.0f, {0, 0}, kOrigin, ~0u);
        GrLightningCoreAddTarget(&l, 9, {0, 0}, kAhead);
    }
    EXPECT_EQ(l.sources.size(), 31u);
    EXPECT_EQ(l.targets.size(), 31u);
    EXPECT_EQ(l.sources[0].period, GR_LIGHTNING_MIN_PERIOD);
    GrLightningCoreSetSource(&l, 3, 0, 0.0f, {0, 0}, kOrigin, ~0u);
    EXPECT_EQ(l.sources[3].period, GR_LIGHTNING_MIN_PERIOD);
    GrLightningCoreSetSource(&l, 40, 0, 1.0f, {0, 0}, kOrigin, ~0u);  // ignored
    // 31 sources fire about 3100 bolts per update. At 4 vertices a bolt the cap is 16383 bolts,
    // reached after about six updates, before the first ones expire.
    for (int f = 0; f < 200; ++f)
        GrLightningCoreUpdate(&l, 1.0f, ~0u, ~0u);
    // Bolts stop where the u16 indices would wrap.
    EXPECT_LE(GrLightningCoreVertexCount(l), 65535u);
    // Keeps the limit check above from passing on an empty core.
    EXPECT_GT(l.bolts.size(), 0u);
}

}  // namespace
