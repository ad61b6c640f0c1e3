// The cloud layers' pieces: the disc, the alpha textures' size and texels,
// and the layer's fade near the eye.
#include "Engine/Map/Environment/EnvClouds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EnvCloudDisc, CentreAndSevenRingsFadingOutwards) {
    std::vector<EnvSkyVertex> v;
    std::vector<uint16_t> idx;
    EnvCloudDisc(&v, &idx);
    ASSERT_EQ(v.size(), 169u);
    ASSERT_EQ(idx.size(), 900u);
    EXPECT_EQ(v[0].color, 0xFFFFFFFFu);
    // Ring 0 has no radius; ring 6 is the rim: full radius, transparent,
    // coordinates 0.5 from the centre.
    EXPECT_EQ(v[1].x, 0);
    const EnvSkyVertex& rim = v[1 + 24 * 6];
    EXPECT_FLOAT_EQ(rim.x, 28072.0f);
    EXPECT_EQ(rim.color, 0x00FFFFFFu);
    EXPECT_FLOAT_EQ(rim.u, 0.5f);
    // Ring 3 (f = 1/2): alpha (1 - 1/4) x 255 = 191.25.
    EXPECT_EQ(v[1 + 24 * 3].color >> 24, 191u);
    // Vertex i of a ring lies at i / 23 of a turn.
    EXPECT_NEAR(v[1 + 24 * 3 + 6].y, 14036.0f * std::sin(6.0f / 23.0f * 6.2831855f), 0.5f);
    // The last vertex of a ring repeats the first's position.
    EXPECT_NEAR(v[1 + 24 * 6 + 23].x, rim.x, 0.1f);
    EXPECT_NEAR(v[1 + 24 * 6 + 23].y, 0.0f, 0.1f);
    // The fan closes on vertex 1; the first quad of ring 0 to ring 1.
    EXPECT_EQ(idx[3 * 23 + 1], 24);
    EXPECT_EQ(idx[3 * 23 + 2], 1);
    const uint16_t kQuad[6] = {1, 26, 2, 1, 25, 26};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(idx[72 + i], kQuad[i]);
    for (uint16_t i : idx)
        EXPECT_LT(i, 169u);
}

TEST(EnvCloudAlpha, SizeIsTheNextPowerOfTwoHalved) {
    const struct {
        uint32_t samples, side;
    } kCases[] = {{1025, 1024}, {1024, 512}, {33, 32}, {2, 1}, {1, 1}};
    for (const auto& c : kCases) {
        const Coord2u d = EnvCloudAlphaDims(c.samples, 65);
        EXPECT_EQ(d.x, c.side) << c.samples;
        EXPECT_EQ(d.y, 64u);
    }
}

TEST(EnvCloudAlpha, TexelsFadeAsTheTerrainRisesToTheLayer) {
    // Layer at 1000 with fade 0.25: t = 500, opaque up to 500, clear at 1000.
    const struct {
        float altitude, fade;
        uint8_t alpha;
    } kCases[] = {
        {0, 0.25f, 255},     {500, 0.25f, 255},  {750, 0.25f, 127},  {1000, 0.25f, 0},
        {1500, 0.25f, 0},    {999, 0.0f, 255},   {1001, 0.0f, 0},    {NAN, 0.25f, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(EnvCloudAlphaByte(c.altitude, 1000, c.fade), c.alpha) << c.altitude << " " << c.fade;
}

TEST(EnvCloudLayer, TheLayerFadesAsTheEyeNearsIt) {
    const struct {
        float eye, opacity, weight;
        uint32_t alpha;
    } kCases[] = {
        {3000, 1, 1, 0},         // at the layer: hidden
        {2000, 1, 1, 255},       // 1000 below: in full
        {3250, 1, 1, 63},        // 250 above: (1/2)^2 x 255
        {2500, 0.5f, 0.5f, 63},  // full distance, a quarter
        {NAN, 1, 1, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(EnvCloudLayerAlpha(c.eye, 3000, c.opacity, c.weight), c.alpha) << c.eye;
}

}  // namespace
