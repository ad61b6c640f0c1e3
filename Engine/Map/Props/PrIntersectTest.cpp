// Rays against props: the bounding cylinder with its height range, rays
// too short to test, and a pick among no drawn props.
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Props/PrTestUtil.h"

#include <gtest/gtest.h>

namespace {

const MathRect kRect = {-6144, -6144, 6144, 6144};

TEST(PrIntersect, CylinderHeightRangeAndShortRays) {
    PrSetOutlineReader(PrTestOutlineReader);
    PrTestPayload payload;
    payload.props = {PrTestProp{}};
    const std::u16string names = PrTestNames({u"pillar.mdl"});
    const std::vector<uint8_t> stripped = PrTestStripped(payload);
    TArray<uint8_t> bloated;
    ASSERT_TRUE(PrDataBloat(uint32_t(stripped.size()), stripped.data(), names.c_str(), nullptr, &bloated));
    PrSetOutlineReader(nullptr);
    MapProps* props = PrDataImport(kRect, bloated.Count(), bloated.Ptr(), names.c_str(), false);
    ASSERT_TRUE(props);
    PrProp* prop = props->propArray[0];
    prop->scale = 1;
    // Radius 10, from 50 above the origin (z -50) down to it.
    prop->modelData->radius = 10;
    prop->modelData->bound1 = 50;
    prop->modelData->bound2 = 0;
    struct Case {
        const char* what;
        float z, dist;
        bool hit;
    };
    const Case kCases[] = {
        {"through the middle", -10, 200, true},
        {"above the top", -60, 200, false},
        {"below the bottom", 5, 200, false},
        {"stopping short", -10, 80, false},
        {"shorter than 0.1", -10, 0.05f, false},
    };
    for (const Case& c : kCases) {
        float dist = c.dist;
        EXPECT_EQ(PrIntersectCylinder(props, 0, {-100, 0, c.z}, {1, 0, 0}, &dist), c.hit) << c.what;
        if (c.hit) {
            EXPECT_NEAR(dist, 90.0f, 0.5f) << c.what;
        }
    }
    // Nothing drawn: a pick answers 0, index 0 and layer 0.
    uint32_t index = 7, layer = 7;
    float dist = 1000;
    EXPECT_FALSE(PrIntersectVisible(props, {-100, 0, -10}, {1, 0, 0}, &dist, &index, &layer));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(layer, 0u);
    EXPECT_EQ(dist, 1000.0f);
    // Without a drawn model the exact test misses.
    dist = 200;
    EXPECT_FALSE(PrIntersectModel(props, 0, {-100, 0, -10}, {1, 0, 0}, &dist));
    PrDestroy(props);
}

}  // namespace
