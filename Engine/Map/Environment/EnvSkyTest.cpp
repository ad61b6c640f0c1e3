// The sky's pieces: the dome's rings and triangles, and the choice of the
// two heaviest layers.
#include "Engine/Map/Environment/EnvLayerWeights.h"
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

}  // namespace
