// The sky's pieces: the dome's rings and triangles, and the choice of the
// two heaviest layers.
#include "Engine/Map/Environment/EnvLayerWeights.h"
#include "Engine/Map/Environment/EnvSky.h"
#include "Engine/Map/Environment/EnvSkyDome.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EnvSkyDome, RingsRiseToTheRoofAndCloseAtTheApex) {
    std::vector<EnvSkyVertex> v;
    std::vector<uint16_t> idx;
    EnvSkyDome(1000, &v, &idx);
    ASSERT_EQ(v.size(), 264u);
    ASSERT_EQ(idx.size(), 1380u);
    // The horizon ring: full radius, on the ground, v = 1, grey raised to 1.
    EXPECT_FLOAT_EQ(v[0].x, 1000);
    EXPECT_EQ(v[0].z, 0);
    EXPECT_EQ(v[0].u, 1);
    EXPECT_EQ(v[0].v, 1);
    EXPECT_EQ(v[0].color, 0xFF010101u);
    // The last vertex of a ring comes back to the first's position.
    EXPECT_NEAR(v[23].x, 1000, 1e-3);
    EXPECT_NEAR(v[23].y, 0, 0.1);
    EXPECT_EQ(v[23].u, 0);
    // Ring 5 stands at the full height and radius; the apex ring has no radius.
    EXPECT_FLOAT_EQ(v[24 * 5].z, -1000);
    EXPECT_FLOAT_EQ(v[24 * 5].x, 1000);
    EXPECT_EQ(v[24 * 5].color, 0xFF8F8F8Fu);  // (3/4)^2 x 255 = 143.4
    EXPECT_EQ(v[24 * 10 + 7].x, 0);
    EXPECT_EQ(v[24 * 10].v, 0.001953f);
    EXPECT_FLOAT_EQ(v[24 * 4].z, -250);
    // The first quad of the wall.
    const uint16_t kFirst[6] = {0, 25, 1, 0, 24, 25};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(idx[i], kFirst[i]);
    EXPECT_EQ(idx.back(), 24 * 10 + 23);
}

TEST(EnvLayerWeights, TheTwoHeaviestAreKeptAndNormalised) {
    EnvLayerWeights list;
    EnvLayerWeightsAdd(&list, 3, 0.2f);
    EnvLayerWeightsAdd(&list, -1, 0.5f);
    EnvLayerWeightsAdd(&list, 7, 0.3f);
    EnvLayerWeightsKeepHeaviest(&list, 2);
    ASSERT_EQ(list.entries.Count(), 2u);
    EXPECT_EQ(list.entries[0].key, -1);
    EXPECT_FLOAT_EQ(list.entries[0].weight, 0.625f);
    EXPECT_EQ(list.entries[1].key, 7);
    EXPECT_FLOAT_EQ(list.entries[1].weight, 0.375f);
}

TEST(EnvLayerWeights, EqualWeightsKeepTheirOrder) {
    for (int run = 0; run < 3; ++run) {
        EnvLayerWeights list;
        for (int key = 0; key < 9; ++key)
            EnvLayerWeightsAdd(&list, key, key == 4 ? 0.2f : 0.1f);
        EnvLayerWeightsKeepHeaviest(&list, 2);
        ASSERT_EQ(list.entries.Count(), 2u);
        EXPECT_EQ(list.entries[0].key, 4);
        EXPECT_EQ(list.entries[1].key, 0);
    }
    EnvLayerWeights one;
    EnvLayerWeightsAdd(&one, -1, 1.0f);
    EnvLayerWeightsAdd(&one, -1, 0.5f);
    EnvLayerWeightsKeepHeaviest(&one, 2);
    ASSERT_EQ(one.entries.Count(), 1u);
    EXPECT_EQ(one.entries[0].weight, 1.5f);  // two of the same key add up; one entry is left alone
}

// The sun stands opposite its light at the dome's distance, a square of
// side 2h facing the eye with its top towards -z; a light straight down
// (no horizontal axis to take) still gives a square overhead.
TEST(EnvSkySun, BillboardFacesTheEyeOppositeTheLight) {
    struct Case {
        MathVec3 light;
    };
    const float a = 0.589f;
    const Case kCases[] = {{{std::cos(a), 0, std::sin(a)}}, {{0, 0, 1}}, {{0.6f, -0.48f, 0.64f}}};
    for (const Case& c : kCases) {
        MathVec3 q[4];
        EnvSkySunCorners(c.light, 100, 1000, q);
        MathVec3 centre = {0, 0, 0};
        for (const MathVec3& p : q)
            centre = {centre.x + p.x / 4, centre.y + p.y / 4, centre.z + p.z / 4};
        EXPECT_NEAR(centre.x, -c.light.x * 1000, 0.5f);
        EXPECT_NEAR(centre.y, -c.light.y * 1000, 0.5f);
        EXPECT_NEAR(centre.z, -c.light.z * 1000, 0.5f);
        auto dist = [](const MathVec3& p, const MathVec3& r) {
            return std::sqrt((p.x - r.x) * (p.x - r.x) + (p.y - r.y) * (p.y - r.y) + (p.z - r.z) * (p.z - r.z));
        };
        // The axes are normalised by the fast reciprocal square root (within 1 %).
        EXPECT_NEAR(dist(q[0], q[1]), 200, 2.0f);  // the top edge
        EXPECT_NEAR(dist(q[0], q[2]), 200, 2.0f);  // the left edge
        EXPECT_NEAR(dist(q[0], q[3]), 200 * std::sqrt(2.0f), 3.0f);
        // The square is square to the line of sight.
        const MathVec3 e = {q[1].x - q[0].x, q[1].y - q[0].y, q[1].z - q[0].z};
        EXPECT_NEAR(e.x * c.light.x + e.y * c.light.y + e.z * c.light.z, 0, 0.05f);
        // The top lies higher (further towards -z) than the bottom unless the sun is overhead.
        if (c.light.x != 0) {
            EXPECT_LT(q[0].z, q[2].z);
        }
    }
}

TEST(EnvSkyBlend, TheDomeColourCarriesTheSecondLayersWeight) {
    EXPECT_EQ(EnvSkyBlendColor(0.625f), 0x60606060u);  // 255 - floor(159.375)
    EXPECT_EQ(EnvSkyBlendColor(1.0f), 0u);
    EXPECT_EQ(EnvSkyBlendColor(0.0f), 0xFFFFFFFFu);
    EXPECT_EQ(EnvSkyBlendColor(std::nanf("")), 0xFFFFFFFFu);
}

TEST(EnvSkyScroll, TheCloudsTurnOnceAFullRotation) {
    EXPECT_NEAR(EnvSkyScroll(6.2831855f * 1.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(EnvSkyScroll(1.5707964f), 0.25f, 1e-6f);  // the second rotation's start
    EXPECT_EQ(EnvSkyScroll(INFINITY), 0.0f);
}

}  // namespace
