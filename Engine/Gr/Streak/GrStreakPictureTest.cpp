// Streaks on the OpenGL ES device: a ribbon swept along an arc by its two
// edge points, fading with age, against the reference picture
// (GrEffectPictureTestUtil.h); the streak handle's geometry answers match
// its core.
#include "Engine/Gr/Effect/GrEffectPictureTestUtil.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/Streak/GrStreak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class GrStreakPictureTest : public GrEffectPictureTest {};

TEST_F(GrStreakPictureTest, SweptRibbonMatchesItsReference) {
    HGrStreak streak = GrStreakCreate(0);
    EXPECT_EQ(GrStreakAddEmitter(streak, 0.8f, 1.0f / 60, 1.0f, 0), 0u);
    const uint32_t orange = 0xffff9030;
    GrStreakSetEmitterColor(streak, 0, &orange);
    // A blade from radius 1 to radius 3 swinging half a turn about (0, 0, 3).
    constexpr int kSteps = 30;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = 3.14159f * float(i) / kSteps, w = 3.14159f * 30 / kSteps;
        const float c = std::cos(a), s = std::sin(a);
        const float pa[3] = {c * 1, 0, 3 + s * 1}, pb[3] = {c * 3, 0, 3 + s * 3};
        const float va[3] = {-s * w, 0, c * w}, vb[3] = {-s * 3 * w, 0, c * 3 * w};
        GrStreakUpdateEmitter(streak, 0, 1.0f / 30, pa, va, pb, vb);
    }
    GrStreakUpdateBound(streak);
    IGrGeometry* geometry = GrStreakLookup(streak);
    const GrStreakCore& core = *GrStreakGetCore(streak);
    ASSERT_GE(core.totalSegments, 10u);
    EXPECT_EQ(geometry->GetVertexFvf(), 265u);
    EXPECT_EQ(geometry->GetVertexCount(), core.totalSegments * 2);
    EXPECT_GT(geometry->m_bound.m_sphereRadius, 2.0f);
    const std::vector<uint32_t> pixels = Draw(HandleRecOf(streak));
    EXPECT_GT(Drawn(pixels), 2000u) << "no ribbon on the picture";
    ExpectReference(pixels, "Streak", "GrStreakRibbon");
    GrStreakClose(streak);
}

}  // namespace
