/*
 * Drives the streak core with scripted motion and checks the sample counts, the box and the
 * vertices and indices it outputs. A shared helper moves both ribbon edges frame by frame, and
 * each test sizes its buffers from the core's counts before asking for output, as the core
 * requires. The cases cover timed drops with fading, drops by distance without fading, and extreme
 * parameters.
 */
#include "Engine/Gr/Streak/GrStreakCore.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Used as velocity, it keeps dropped samples where they were left.
const float kZero[3] = {0, 0, 0};

// Moves A along x at speed 10 and B one unit above it, in frames of dt.
void Swing(GrStreakCore* s, uint32_t e, int frames, float dt, float* x) {
    for (int f = 0; f < frames; ++f) {
        *x += 10.0f * dt;
        const float a[3] = {*x, 0, 0};
        const float b[3] = {*x, 1, 0};
        GrStreakCoreUpdateEmitter(s, e, dt, a, kZero, b, kZero);
    }
}

TEST(GrStreakCore, DropsSamplesAtItsPeriodAndDrawsAStrip) {
    GrStreakCore s;
    ASSERT_EQ(GrStreakCoreAddEmitter(&s, 1.0f, 0.1f, 2.0f, 0), 0u);
    float x = 0;
    // Runs for 2 time units, two full lives, so old samples are already being removed. One life
    // holds about 10 drops, plus the tail and the provisional sample.
    Swing(&s, 0, 40, 0.05f, &x);
    size_t n = s.emitters[0].samples.size();
    EXPECT_GE(n, 10u);
    EXPECT_LE(n, 13u);
    ASSERT_EQ(GrStreakCoreVertexCount(s), 2 * n);
    ASSERT_EQ(GrStreakCoreIndexCount(s), 6 * (n - 1));
    std::vector<CloudVertex> v(GrStreakCoreVertexCount(s));
    std::vector<uint16_t> idx(GrStreakCoreIndexCount(s));
    GrStreakCoreOutput(s, v.data(), idx.data(), 0);
    for (uint16_t i : idx)
        EXPECT_LT(i, v.size());
    EXPECT_FLOAT_EQ(v.back().uv[0], 1.0f);  // the newest sample
    EXPECT_EQ(v.back().color, 0xFFFFFFFFu);
    EXPECT_LT(v.front().color >> 24, 64u);  // the tail has faded
    EXPECT_EQ(v[1].position[1] - v[0].position[1], 1.0f);
    float lo[3], hi[3];
    ASSERT_TRUE(GrStreakCoreGetBox(s, lo, hi));
    // The provisional sample sits at the current point, so the box reaches x itself and not just
    // the last drop.
    EXPECT_FLOAT_EQ(hi[0], x);
    EXPECT_FLOAT_EQ(hi[1], 1.0f);
}

TEST(GrStreakCore, NoFadeKeepsFullAlphaAndDistanceModeIgnoresTime) {
    GrStreakCore s;
    GrStreakCoreAddEmitter(&s, 1.0f, 0.1f, 1.0f, GR_STREAK_NO_FADE | GR_STREAK_BY_DISTANCE);
    GrStreakCoreSetEmitterColor(&s, 0, 0x80102030u);
    const float a[3] = {0, 0, 0}, b[3] = {0, 1, 0};
    for (int f = 0; f < 20; ++f)
        GrStreakCoreUpdateEmitter(&s, 0, 0.1f, a, kZero, b, kZero);  // standing still
    EXPECT_EQ(s.emitters[0].samples.size(), 2u);  // no distance, no drops: the first sample and the provisional one
    float x = 0;
    // The frame time of 0.01 has no effect on the drops here; the 0.1 units moved per frame do.
    Swing(&s, 0, 10, 0.01f, &x);  // 1 unit travelled: about 10 drops
    EXPECT_GE(s.emitters[0].samples.size(), 9u);
    std::vector<CloudVertex> v(GrStreakCoreVertexCount(s));
    std::vector<uint16_t> idx(GrStreakCoreIndexCount(s));
    GrStreakCoreOutput(s, v.data(), idx.data(), GR_CLOUD_HALF_COLOR_MATERIAL_FLAG);
    for (const CloudVertex& vertex : v)
        EXPECT_EQ(vertex.color, 0x7F081018u);  // alpha 255 kept, then halved
}

TEST(GrStreakCore, HostilePeriodsAndCountsAreClamped) {
    GrStreakCore s;
    // The NaN life becomes 0.001, the zero period rises to its floor, and 0xFF keeps just the
    // three known flags, distance mode among them.
    for (int i = 0; i < 40; ++i)
        GrStreakCoreAddEmitter(&s, NAN, 0.0f, INFINITY, 0xFF);
    ASSERT_EQ(s.emitters.size(), GR_STREAK_MAX_EMITTERS);
    GrStreakCoreUpdateEmitter(&s, 99, 1.0f, kZero, kZero, kZero, kZero);  // ignored
    for (uint32_t e = 0; e < GR_STREAK_MAX_EMITTERS; ++e) {
        float x = 0;
        // Each frame moves 5 units, thousands of lives at once, so the sample limit holds only if
        // the accumulator is cut back first.
        Swing(&s, e, 30, 0.5f, &x);
        EXPECT_LE(s.emitters[e].samples.size(), GR_STREAK_MAX_SAMPLES);
    }
    EXPECT_LE(GrStreakCoreVertexCount(s), 65535u);
    std::vector<CloudVertex> v(GrStreakCoreVertexCount(s));
    std::vector<uint16_t> idx(GrStreakCoreIndexCount(s));
    GrStreakCoreOutput(s, v.data(), idx.data(), 0);
    for (uint16_t i : idx)
        ASSERT_LT(i, v.size());
}

}  // namespace
