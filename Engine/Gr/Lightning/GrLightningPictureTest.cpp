// Lightning on the OpenGL ES device: seeded bolts from a source on the left
// to two targets on the right, coloured by their ramp, against the reference
// picture (GrEffectPictureTestUtil.h); the lightning handle's geometry
// answers match its core.
#include "Engine/Gr/Effect/GrEffectPictureTestUtil.h"
#include "Engine/Gr/Effect/GrRand.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/Lightning/GrLightning.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GrLightningPictureTest : public GrEffectPictureTest {};

TEST_F(GrLightningPictureTest, BoltsMatchTheirReference) {
    GrRandSeed(77);
    const GrRange life = {0.5f, 0.6f}, size = {0.0f, 0.2f};
    HGrLightning lightning = GrLightningCreate(0, &life, 0.0f, 24, 0.0f, 1.0f, 0.06f, 0.6f, 0);
    const float source[3] = {-4, 0, 3}, up[3] = {4, 0, 4.5f}, down[3] = {4, 0, 1.5f};
    EXPECT_EQ(GrLightningAddSource(lightning, 0, 0.1f, &size, source, 3), 0u);
    EXPECT_EQ(GrLightningAddTarget(lightning, 0, &size, up), 0u);
    EXPECT_EQ(GrLightningAddTarget(lightning, 0, &size, down), 1u);
    const float times[2] = {0.0f, 0.6f};
    const uint32_t colors[2] = {0xffe0f0ff, 0x404080ff};
    GrLightningSetColorRamp(lightning, 2, times, colors);
    for (int i = 0; i < 12; ++i)
        GrLightningUpdate(lightning, 1.0f / 30, 1, 3);
    const GrLightningCore& core = *GrLightningGetCore(lightning);
    ASSERT_GE(core.bolts.size(), 2u);
    IGrGeometry* geometry = GrLightningLookup(lightning);
    EXPECT_EQ(geometry->GetVertexFvf(), 265u);
    EXPECT_EQ(geometry->GetVertexCount(), uint32_t(core.bolts.size()) * (24 + 1) * 2);
    EXPECT_EQ(geometry->GetIndexCount(), uint32_t(core.bolts.size()) * 24 * 6);
    EXPECT_GT(geometry->m_bound.m_sphereRadius, 3.0f);
    const std::vector<uint32_t> pixels = Draw(HandleRecOf(lightning));
    EXPECT_GT(Drawn(pixels), 1000u) << "no bolt on the picture";
    ExpectReference(pixels, "Lightning", "GrLightningBolts");
    GrLightningClose(lightning);
}

}  // namespace
