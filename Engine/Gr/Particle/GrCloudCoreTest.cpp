/*
 * Steps GrCloudCore values directly, with no renderer handle in between. Most tests build a cloud
 * with MakeCloud, add an emitter, advance it with GrCloudCoreUpdate, and read or overwrite the
 * cloud's plain fields between steps to reach an exact state. kOn supplies the emit flags, while a
 * flag count of 0 advances existing particles without new births. Random numbers come from state
 * shared by the whole process, so the test that compares two runs reseeds before each one.
 */
#include "Engine/Gr/Particle/GrCloudCore.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/Effect/GrEffectLog.h"

namespace {

const float kZero3[3] = {0, 0, 0};
const uint32_t kOn[4] = {1, 1, 1, 1};

// Both ends of the default lifetime range are equal, so each particle lives exactly 1 s. Force,
// acceleration and drag are zero, which leaves emitter velocity and obstacles as the influences on
// motion.
GrCloudCore MakeCloud(GrRange lifetime = {1.0f, 1.0f}, uint32_t flags = 0) {
    GrCloudCore cloud;
    GrCloudParams params = {1.0f, {0, 0, 0}, {0, 0, 0}, 0.0f, lifetime, flags};
    GrCloudCoreInit(&cloud, params);
    return cloud;
}

// Zero size and zero speed ranges put births at the emitter's position, moving with the given
// velocity alone, so tests can predict positions without seeding.
uint32_t AddPointEmitter(GrCloudCore* cloud, float period, const float velocity[3] = kZero3) {
    return GrCloudCoreAddEmitter(cloud, GR_CLOUD_SHAPE_SPHERE, period, {0, 0}, velocity, {0, 0}, {0, 0}, {0, 0},
                                 {1, 1});
}

GrMatrix Identity() {
    GrMatrix m;
    GrMatrixIdentity(&m);
    return m;
}

// Returns the vertices followed by the indices as raw bytes, so two runs can be compared bit for
// bit. Some tests ignore the result and call this for its side effect: sorting flags reorder
// cloud->particles.
std::vector<uint8_t> Output(GrCloudCore* cloud, uint32_t materialFlags = 0) {
    std::vector<CloudVertex> v(GrCloudCoreVertexCount(*cloud));
    std::vector<uint16_t> idx(GrCloudCoreIndexCount(*cloud));
    GrCloudCoreOutput(cloud, v.data(), idx.data(), Identity(), Identity(), materialFlags);
    std::vector<uint8_t> bytes(v.size() * sizeof(CloudVertex) + idx.size() * 2);
    // An empty vector may return a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (!v.empty())
        std::memcpy(bytes.data(), v.data(), v.size() * sizeof(CloudVertex));
    if (!idx.empty())
        std::memcpy(bytes.data() + v.size() * sizeof(CloudVertex), idx.data(), idx.size() * 2);
    return bytes;
}

TEST(GrCloudCore, EmitterSlowerThanItsParticlesLifetimeStillEmits) {
    GrCloudCore cloud = MakeCloud({1.0f, 1.0f});
    AddPointEmitter(&cloud, 3.0f);
    size_t births = 0;
    // 300 steps of 0.05 s cover 15 s, so births fall at 0, 3, 6, 9 and 12 s.
    for (int f = 0; f < 300; ++f) {
        size_t before = cloud.particles.size();
        GrCloudCoreUpdate(&cloud, 0.05f, 1, kOn);
        // Counting growth works because each particle lives 1 s and is gone long before the next
        // birth, so no death hides a birth in the same step.
        births += cloud.particles.size() > before;
    }
    EXPECT_EQ(births, 5u);  // at 0 s and every 3 s of the 15 s
}

TEST(GrCloudCore, NewEmitterEmitsOnItsFirstUpdate) {
    GrCloudCore cloud = MakeCloud();
    AddPointEmitter(&cloud, 0.5f);
    EXPECT_TRUE(GrCloudCoreUpdate(&cloud, 0.01f, 1, kOn));
    EXPECT_EQ(cloud.particles.size(), 1u);
    EXPECT_FALSE(GrCloudCoreUpdate(&cloud, 0.01f, 0, kOn) && cloud.particles.size() != 1u);
}

// A step of 0 must leave ages and accumulators alone, yet still report that a live particle
// remains.
TEST(GrCloudCore, ZeroStepChangesNothing) {
    GrCloudCore cloud = MakeCloud();
    AddPointEmitter(&cloud, 0.5f);
    ASSERT_TRUE(GrCloudCoreUpdate(&cloud, 0.01f, 1, kOn));
    float age = cloud.particles[0].age, acc = cloud.emitters[0].accumulator;
    EXPECT_TRUE(GrCloudCoreUpdate(&cloud, 0.0f, 1, kOn));
    EXPECT_EQ(cloud.particles[0].age, age);
    EXPECT_EQ(cloud.emitters[0].accumulator, acc);
}

TEST(GrCloudCore, LongStepBirthsOnlyTheLastLifetimeOfParticles) {
    GrRandSeed(11);
    GrCloudCore cloud = MakeCloud({1.0f, 1.0f});
    AddPointEmitter(&cloud, 0.1f);
    // About 100 births fall due in this step, but those from the first 9 s would already have
    // outlived their 1 s. That leaves about 10, with one either way for rounding at the ends.
    ASSERT_TRUE(GrCloudCoreUpdate(&cloud, 10.0f, 1, kOn));
    EXPECT_GE(cloud.particles.size(), 9u);
    EXPECT_LE(cloud.particles.size(), 11u);
    float youngest = 10, oldest = 0;
    for (const CloudParticle& p : cloud.particles) {
        youngest = std::min(youngest, p.age);
        oldest = std::max(oldest, p.age);
    }
    // Births inside a long step are aged by the time since they were due, so the ages spread over
    // the whole lifetime instead of all being equal.
    EXPECT_LT(youngest, 0.15f);
    EXPECT_GT(oldest, 0.8f);
    EXPECT_LE(oldest, 1.0f);
}

TEST(GrCloudCore, ParticleDiesOnlyWhenItsAgePassesItsLifetime) {
    GrCloudCore cloud = MakeCloud({0.5f, 0.5f});
    AddPointEmitter(&cloud, 100.0f);
    ASSERT_TRUE(GrCloudCoreUpdate(&cloud, 0.25f, 1, kOn));
    ASSERT_EQ(cloud.particles.size(), 1u);
    // Set by hand because 0.25 + 0.25 is exactly 0.5 in floating point. The next step then lands
    // precisely on the lifetime and tests the boundary itself.
    cloud.particles[0].age = 0.25f;
    EXPECT_TRUE(GrCloudCoreUpdate(&cloud, 0.25f, 0, kOn));  // age == lifetime: alive
    EXPECT_FALSE(GrCloudCoreUpdate(&cloud, 0.01f, 0, kOn));
    // With no particle left there is nothing to enclose, so the box must be marked invalid.
    EXPECT_FALSE(cloud.boundValid);
}

TEST(GrCloudCore, FlipbookShowsItsCellsByAge) {
    GrCloudCore cloud = MakeCloud({5.0f, 5.0f});
    // Four columns by two rows, starting at cell 2 and running 3 cells at 10 frames a second. Age
    // 0.3 is frame 3, which wraps to 0 and shows cell 2 again.
    GrCloudCoreSetFlipbook(&cloud, 4, 2, 2, 3, 10.0f);
    EXPECT_TRUE(cloud.flags & GR_CLOUD_QUAD_GEOMETRY);
    const float kAges[] = {0.0f, 0.1f, 0.2f, 0.3f};
    const uint32_t kCells[] = {2, 3, 4, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GrCloudCoreFlipbookCell(cloud, kAges[i]), kCells[i]) << kAges[i];

    AddPointEmitter(&cloud, 100.0f);
    ASSERT_TRUE(GrCloudCoreUpdate(&cloud, 0.001f, 1, kOn));
    cloud.particles[0].age = 0.2f;  // cell 4: column 0 of the second row
    std::vector<CloudVertex> v(4);
    std::vector<uint16_t> idx(6);
    GrCloudCoreOutput(&cloud, v.data(), idx.data(), Identity(), Identity(), 0);
    // Cell 4 spans u 0 to 0.25 and v 0.5 to 1. The corners go round the cell from (0, 0.5), and
    // the two triangles below share the edge between corners 1 and 3.
    const float kUv[8] = {0, 0.5f, 0.25f, 0.5f, 0.25f, 1, 0, 1};
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(v[j].uv[0], kUv[2 * j]);
        EXPECT_FLOAT_EQ(v[j].uv[1], kUv[2 * j + 1]);
    }
    const uint16_t kIdx[6] = {0, 1, 3, 3, 1, 2};
    EXPECT_EQ(std::vector<uint16_t>(kIdx, kIdx + 6), idx);
}

TEST(GrCloudCore, TriangleCloudTurnsIntoQuadsWithAFlipbook) {
    GrCloudCore cloud = MakeCloud();
    AddPointEmitter(&cloud, 100.0f);
    GrCloudCoreUpdate(&cloud, 0.01f, 1, kOn);
    EXPECT_EQ(GrCloudCoreVertexCount(cloud), 3u);
    EXPECT_EQ(GrCloudCoreIndexCount(cloud), 0u);
    // Even a single-cell flip-book switches the geometry, and it does so for particles already
    // alive. Buffers must therefore be sized after the flip-book is set.
    GrCloudCoreSetFlipbook(&cloud, 1, 1, 0, 1, 0.0f);
    EXPECT_EQ(GrCloudCoreVertexCount(cloud), 4u);
    EXPECT_EQ(GrCloudCoreIndexCount(cloud), 6u);
}

TEST(GrCloudCore, BadPeriodAndMassAreClampedAndLoggedOnce) {
    // The clamp message appears once until rearmed, so an earlier test could otherwise have used
    // it up.
    GrEffectLogRearm();
    LogQueue* log = LogQueueCreate(0);
    GrCloudCore cloud = MakeCloud();
    for (int i = 0; i < 2; ++i)
        GrCloudCoreAddEmitter(&cloud, GR_CLOUD_SHAPE_SPHERE, 0.0f, {0, 0}, kZero3, {0, 0}, {0, 0}, {0, 0},
                              {-1.0f, 0.0f});
    // Checks the second emitter, to show that values are still clamped after the log has gone
    // quiet.
    EXPECT_EQ(cloud.emitters[1].period, GR_CLOUD_MIN_PERIOD);
    EXPECT_EQ(cloud.emitters[1].particleMass.min, GR_CLOUD_MIN_MASS);
    std::vector<std::string> lines = TestLogTake(log);
    LogQueueDestroy(log);
    int periodLines = 0;
    for (const std::string& line : lines)
        periodLines += line.find("period") != std::string::npos;
    EXPECT_EQ(periodLines, 1);
    // One long update with the floor stays bounded.
    EXPECT_TRUE(GrCloudCoreUpdate(&cloud, 1.0f, 2, kOn));
    EXPECT_LE(cloud.particles.size(), GR_CLOUD_MAX_PARTICLES);
}

TEST(GrCloudCore, QuadCloudStopsAtTheIndexLimit) {
    GrCloudCore cloud = MakeCloud({100.0f, 100.0f}, GR_CLOUD_QUAD_GEOMETRY);
    for (int i = 0; i < 4; ++i)
        AddPointEmitter(&cloud, GR_CLOUD_MIN_PERIOD);
    // Four emitters at 1000 births a second make about 24000 births due in 6 s, well over the cap,
    // and a 100 s life means no death makes room.
    for (int f = 0; f < 6; ++f)
        GrCloudCoreUpdate(&cloud, 1.0f, 4, kOn);
    ASSERT_EQ(cloud.particles.size(), GR_CLOUD_MAX_PARTICLES);
    std::vector<CloudVertex> v(GrCloudCoreVertexCount(cloud));
    std::vector<uint16_t> idx(GrCloudCoreIndexCount(cloud));
    GrCloudCoreOutput(&cloud, v.data(), idx.data(), Identity(), Identity(), 0);
    uint16_t top = *std::max_element(idx.begin(), idx.end());
    // 4 * 16383 - 1 is 65531, which still fits a u16 index.
    EXPECT_EQ(top, 4 * GR_CLOUD_MAX_PARTICLES - 1);  // 0xFFFF is never reached
}

TEST(GrCloudCore, OneSeedGivesOneVertexStream) {
    auto run = [] {
        // Seeding inside the lambda starts both runs from the same random state.
        GrRandSeed(2024);
        GrCloudCore cloud = MakeCloud({0.5f, 2.0f}, GR_CLOUD_ROTATED_QUADS);
        const float up[3] = {0, 1, 0};
        GrCloudCoreAddEmitter(&cloud, GR_CLOUD_SHAPE_DISC, 0.02f, {0.5f, 1.0f}, up, {0, 1}, {0.1f, 0.3f},
                              {0, 2}, {1, 3});
        GrCloudCoreAddEmitter(&cloud, GR_CLOUD_SHAPE_RECT, 0.05f, {1, 2}, up, {0, 0}, {0, 0}, {1, 2}, {1, 1});
        std::vector<uint8_t> all;
        GrMatrix m = Identity();
        for (int f = 0; f < 60; ++f) {
            // Moves the disc emitter 0.1 along x each frame, so births along a path and the follow
            // speed take part in the comparison.
            m.m[0][3] = 0.1f * float(f);
            GrCloudCoreSetEmitterTransform(&cloud, 0, m);
            GrCloudCoreUpdate(&cloud, 1.0f / 30.0f, 2, kOn);
            // 0x20000 is one of the sorting flags. The sort changes the stored particle order, so
            // it also affects the frames that follow.
            std::vector<uint8_t> out = Output(&cloud, 0x20000);
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    std::vector<uint8_t> a = run();
    // Keeps two empty streams from passing as equal.
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, run());
}

TEST(GrCloudCore, KillObstacleRemovesCrossersButNotParticlesBehindIt) {
    struct Case {
        float start;
        size_t alive;
    };
    const Case kCases[] = {{1.0f, 0}, {-1.0f, 1}};
    for (const Case& c : kCases) {
        GrCloudCore cloud = MakeCloud({10, 10});
        const float down[3] = {0, -10, 0};
        AddPointEmitter(&cloud, 100.0f, down);
        GrMatrix m = Identity();
        m.m[1][3] = c.start;
        GrCloudCoreSetEmitterTransform(&cloud, 0, m);
        // Normal (0, 1, 0) and distance 0: the plane y = 0 with its front side up.
        const float plane[4] = {0, 1, 0, 0};
        const uint32_t type = GR_CLOUD_OBSTACLE_KILL;
        const float damping = 0;
        GrCloudCoreSetObstacles(&cloud, 1, plane, &type, &damping);
        // A short first step moves the particle at most 0.1, so it is still on its starting side.
        // The 0.5 s step then carries it 5 down: from about 1 it crosses the plane, from -1 it
        // only moves further behind.
        GrCloudCoreUpdate(&cloud, 0.01f, 1, kOn);
        ASSERT_EQ(cloud.particles.size(), 1u);
        GrCloudCoreUpdate(&cloud, 0.5f, 0, kOn);
        EXPECT_EQ(cloud.particles.size(), c.alive) << c.start;
    }
}

TEST(GrCloudCore, StickObstacleHoldsTheParticleOnThePlane) {
    GrCloudCore cloud = MakeCloud({10, 10});
    const float down[3] = {0, -10, 0};
    AddPointEmitter(&cloud, 100.0f, down);
    GrMatrix m = Identity();
    m.m[1][3] = 1.0f;
    GrCloudCoreSetEmitterTransform(&cloud, 0, m);
    const float plane[4] = {0, 1, 0, 0};
    const uint32_t type = GR_CLOUD_OBSTACLE_STICK;
    const float damping = 0;
    GrCloudCoreSetObstacles(&cloud, 1, plane, &type, &damping);
    GrCloudCoreUpdate(&cloud, 0.01f, 1, kOn);
    GrCloudCoreUpdate(&cloud, 0.5f, 0, kOn);
    // A second long step shows that the particle is held, not merely stopped once; at its birth
    // speed it would fall another 5.
    GrCloudCoreUpdate(&cloud, 0.5f, 0, kOn);
    ASSERT_EQ(cloud.particles.size(), 1u);
    EXPECT_NEAR(cloud.particles[0].position[1], 0.0f, 1e-5f);
}

TEST(GrCloudCore, RampsSampleTheirKeysAndOneKeyColoursEveryParticle) {
    GrCloudCore cloud = MakeCloud({1.0f, 1.0f});
    const float t1[1] = {0.5f};
    const uint32_t c1[1] = {0x80FF0000u};
    GrCloudCoreSetColorRamp(&cloud, 1, t1, c1);
    EXPECT_EQ(cloud.colorRamp.size(), 1u);
    // A rate of 0 maps every age to entry 0, so the key's own time of 0.5 has no effect.
    EXPECT_EQ(cloud.rampRate, 0.0f);
    EXPECT_EQ(GrCloudCoreColorAt(cloud, 0.9f), 0x80FF0000u);

    const float ts[2] = {0.0f, 1.0f};
    const float ss[2] = {1.0f, 3.0f};
    GrCloudCoreSetScaleRamp(&cloud, 2, ts, ss);
    ASSERT_EQ(cloud.scaleRamp.size(), 61u);
    // Both ramps share one rate and length, so adding a scale ramp spreads the single colour over
    // all 61 entries.
    EXPECT_EQ(cloud.colorRamp, std::vector<uint32_t>(61, 0x80FF0000u));
    // Entry 30 of 0 to 60 is the midpoint: 1 + (3 - 1) * 0.5 = 2.
    EXPECT_FLOAT_EQ(cloud.scaleRamp[30], 2.0f);
    EXPECT_EQ(cloud.scale, 3.0f);

    const float tc[2] = {0.25f, 0.75f};
    const uint32_t cc[2] = {0xFF000000u, 0x00FF00FFu};
    GrCloudCoreSetColorRamp(&cloud, 2, tc, cc);
    EXPECT_EQ(GrCloudCoreColorAt(cloud, 0.0f), 0xFF000000u);   // before the first key
    EXPECT_EQ(GrCloudCoreColorAt(cloud, 5.0f), 0x00FF00FFu);   // past the last key, clamped
    // Age 0.5 is midway between the keys at 0.25 and 0.75. Each channel moving between 0 and 255
    // gives 127.5, cut to 0x7F, and green stays 0.
    EXPECT_EQ(GrCloudCoreColorAt(cloud, 0.5f), 0x7F7F007Fu);   // halfway, truncated per channel
}

TEST(GrCloudCore, HalfColourFlagHalvesEveryChannel) {
    GrCloudCore cloud = MakeCloud();
    AddPointEmitter(&cloud, 100.0f);
    GrCloudCoreUpdate(&cloud, 0.01f, 1, kOn);
    std::vector<CloudVertex> v(3);
    // The index pointer may be null because a triangle cloud has no indices. The default ramp is
    // white, so each channel, alpha included, goes from 255 to 127.
    GrCloudCoreOutput(&cloud, v.data(), nullptr, Identity(), Identity(), GR_CLOUD_HALF_COLOR_MATERIAL_FLAG);
    EXPECT_EQ(v[0].color, 0x7F7F7F7Fu);
}

TEST(GrCloudCore, SortingFlagsOrderParticlesBackToFront) {
    GrCloudCore cloud = MakeCloud({10, 10});
    AddPointEmitter(&cloud, 100.0f);
    for (float z : {1.0f, 5.0f, -3.0f}) {
        GrCloudCoreUpdate(&cloud, 0.01f, 1, kOn);
        cloud.particles.back().position[2] = z;
        // Fills the accumulator to a whole period, so the next update births another particle
        // despite the 100 s period.
        cloud.emitters[0].accumulator = 100.0f;
    }
    ASSERT_EQ(cloud.particles.size(), 3u);
    Output(&cloud, 0x40000);
    // The sort works on cloud.particles itself, so the order is read there. With an identity
    // camera a larger z is farther away and comes first.
    EXPECT_EQ(cloud.particles[0].position[2], 5.0f);
    EXPECT_EQ(cloud.particles[1].position[2], 1.0f);
    EXPECT_EQ(cloud.particles[2].position[2], -3.0f);
}

// Negative depths, equal depths (kept in their order, told apart by their x)
// and a depth that is not a number, which sorts as the nearest.
TEST(GrCloudCore, SortingKeepsTiesAndPutsNaNNearest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GrCloudCore cloud = MakeCloud({10, 10});
    AddPointEmitter(&cloud, 100.0f);
    const float depths[7] = {-2.0f, 3.0f, -2.0f, 0.5f, nan, -1e30f, 1e30f};
    for (int i = 0; i < 7; ++i) {
        GrCloudCoreUpdate(&cloud, 0.01f, 1, kOn);
        // x records the birth order, which tells the two particles at depth -2 apart.
        cloud.particles.back().position[0] = float(i);
        cloud.particles.back().position[2] = depths[i];
        cloud.emitters[0].accumulator = 100.0f;
    }
    ASSERT_EQ(cloud.particles.size(), 7u);
    Output(&cloud, 0x40000);
    const float order[7] = {6, 1, 3, 0, 2, 5, 4};  // by x: 1e30, 3, 0.5, -2 (first), -2, -1e30, NaN
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cloud.particles[i].position[0], order[i]) << i;
}

TEST(GrCloudCore, HostileNumbersNeitherHangNorCrash) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GrCloudCore cloud;
    GrCloudParams params = {nan, {inf, 0, 0}, {0, nan, 0}, inf, {nan, inf}, 3};
    GrCloudCoreInit(&cloud, params);
    const float v[3] = {nan, inf, -inf};
    // Shape 5 lies past the last known shape, so the loop covers the unknown case too.
    for (uint32_t shape = 0; shape < 6; ++shape)
        GrCloudCoreAddEmitter(&cloud, shape, nan, {inf, nan}, v, {-inf, inf}, {nan, 0}, {0, inf}, {nan, nan});
    GrCloudCoreSetFlipbook(&cloud, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, nan);
    const uint32_t all[6] = {1, 1, 1, 1, 1, 1};
    for (int f = 0; f < 20; ++f)
        GrCloudCoreUpdate(&cloud, 0.5f, 6, all);
    EXPECT_LE(cloud.particles.size(), GR_CLOUD_MAX_PARTICLES);
    // Sets all three sorting bits and the half-colour flag, so broken positions also pass through
    // the sort.
    Output(&cloud, 0xe2000);
    EXPECT_GE(GrCloudCoreStopEmitters(&cloud), 0.0f);
}

}  // namespace
