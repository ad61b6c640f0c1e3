// A particle cloud on the OpenGL ES device: a seeded fountain of quads
// rising from a disc, coloured and scaled by their ramps, against its
// reference picture (GrEffectPictureTestUtil.h). Two runs with one seed give
// the same picture.
#include "Engine/Gr/Effect/GrEffectPictureTestUtil.h"
#include "Engine/Gr/Effect/GrRand.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Particle/GrCloud.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GrCloudPictureTest : public GrEffectPictureTest {
protected:
    // Two seconds of a fountain in 1/30 s steps, drawn once.
    std::vector<uint32_t> Fountain() {
        GrRandSeed(2024);
        const float up[3] = {0, 0, 4}, gravity[3] = {0, 0, -2};
        const GrRange life = {1.5f, 2.0f};
        HGrCloud cloud = GrCloudCreate(0, 1.0f, nullptr, gravity, 0.2f, &life, 0.0f, HGrCloud{},
                                       GR_CLOUD_QUAD_GEOMETRY);
        const GrRange size = {0.0f, 1.0f}, spread = {0.2f, 0.8f}, mass = {1.0f, 1.0f}, none = {0.0f, 0.0f};
        GrCloudAddEmitter(cloud, GR_CLOUD_SHAPE_DISC, 0.01f, &size, up, &none, &spread, &spread, &mass);
        const float times[3] = {0.0f, 0.8f, 2.0f};
        const uint32_t colors[3] = {0xffffff40, 0xffff6020, 0x40802010};
        GrCloudSetColorRamp(cloud, 3, times, colors);
        const float scales[3] = {0.3f, 0.2f, 0.05f};
        GrCloudSetScaleRamp(cloud, 3, times, scales);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrCloudSetEmitterTransform(cloud, 0);
        const uint32_t on = 1;
        for (int i = 0; i < 60; ++i)
            GrCloudUpdate(cloud, 1.0f / 30, nullptr, 1, &on);
        std::vector<uint32_t> pixels = Draw(HandleRecOf(cloud));
        GrCloudClose(cloud);
        return pixels;
    }
};

TEST_F(GrCloudPictureTest, FountainMatchesItsReference) {
    const std::vector<uint32_t> pixels = Fountain();
    EXPECT_GT(Drawn(pixels), GR_EFFECT_PICTURE_WIDTH * GR_EFFECT_PICTURE_HEIGHT / 100) << "no cloud on the picture";
    EXPECT_EQ(Fountain(), pixels);  // one seed, one picture
    ExpectReference(pixels, "Particle", "GrCloudFountain");
}

}  // namespace
