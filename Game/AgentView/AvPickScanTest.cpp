#include "Game/AgentView/AvPickScan.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// A ray along +x from the origin, 40 above the ground; views 1000 ahead.
TEST(AvPickScan, ListsInTableOrderTheViewsThatMayChangeThePick) {
    constexpr uint32_t kStamp = 7, kSerial = 3;
    enum List { kNone, kNear, kFar };
    struct Sphere {
        float y, radius;  // about (1000, y, -40)
        bool fresh;
    };
    constexpr Sphere kNoSphere = {0, 0, false};
    struct Case {
        float y;  // distance from the ray's line
        uint32_t stamp0, stamp1, keptBy, drawn;
        Sphere sphere;
        List list;
        bool far;
    } const kCases[] = {
        {0, kStamp, 0, 0, 0, kNoSphere, kNear, false},               // near the ray
        {0, 0, kStamp, 0, 0, kNoSphere, kNear, false},               // seen by the second array only
        {0, AV_PICK_NO_STAMP, 6, 0, 0, kNoSphere, kNone, false},     // not seen this frame
        {0, kStamp, 0, 0, 1, {500, 10, true}, kNear, false},         // near: its sphere is not asked
        {500, kStamp, 0, 0, 0, kNoSphere, kNone, true},              // far, nothing drawn, not kept
        {500, kStamp, 0, 0, 1, kNoSphere, kFar, true},               // far but drawn: the model test may hit
        {500, kStamp, 0, 0, 1, {500, 10, false}, kFar, true},        // a sphere the ray misses, not fresh
        {500, kStamp, 0, 0, 1, {500, 10, true}, kNone, true},        // a fresh sphere the ray misses
        {500, kStamp, 0, 0, 1, {500, 600, true}, kFar, true},        // a fresh sphere about the ray
        {500, kStamp, 0, 0, 1, {500, -1, true}, kNone, true},        // a fresh sphere holding nothing
        {500, AV_PICK_NO_STAMP, 0, 0, 1, kNoSphere, kNone, true},    // drawn but not seen this frame
        {500, kStamp, 0, kSerial, 0, kNoSphere, kNear, true},        // far but kept under the ray
        {500, kStamp, 0, kSerial, 1, {500, 10, true}, kNear, true},  // kept: its sphere is not asked
        {500, kStamp, 0, kSerial - 1, 0, kNoSphere, kNone, true},    // kept by an earlier pick only
        {140, kStamp, 0, 0, 0, kNoSphere, kNear, false},             // within radius 20 and the widening 125
        {150, kStamp, 0, 0, 0, kNoSphere, kNone, true},              // beyond both
    };
    AvPickColumns columns;
    const size_t count = std::size(kCases);
    columns.Resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Case& c = kCases[i];
        columns.x[i] = 1000;
        columns.y[i] = c.y;
        columns.radius[i] = 20;
        columns.stamp0[i] = c.stamp0;
        columns.stamp1[i] = c.stamp1;
        columns.keptBy[i] = c.keptBy;
        columns.drawn[i] = c.drawn;
        columns.sphereX[i] = 1000;
        columns.sphereY[i] = c.sphere.y;
        columns.sphereZ[i] = -40;
        columns.sphereRadius[i] = c.sphere.fresh ? c.sphere.radius : std::numeric_limits<float>::infinity();
    }
    // With the spheres read and without: then none is a sure miss.
    for (bool spheres : {true, false}) {
        std::vector<uint32_t> near(count);
        const size_t nearCount =
            AvPickScan(&columns, kStamp, kSerial, 125, 0.01f, spheres, {0, 0, -40}, {1, 0, 0}, near.data());
        std::vector<uint32_t> expectedNear, far, expectedFar;
        for (size_t i = 0; i < count; ++i) {
            const Case& c = kCases[i];
            const bool sphereMissed = c.list == kNone && c.drawn && c.sphere.fresh;
            if (c.list == kNear)
                expectedNear.push_back(uint32_t(i) << 1 | (c.far ? 1u : 0u));
            if (c.list == kFar || (!spheres && sphereMissed))
                expectedFar.push_back(uint32_t(i));
            if (columns.marks[i] & AV_PICK_MODELS_LEFT)
                far.push_back(uint32_t(i));
            EXPECT_EQ((columns.marks[i] & AV_PICK_FAR) != 0, c.far) << "case " << i;
        }
        EXPECT_EQ(std::vector<uint32_t>(near.begin(), near.begin() + std::ptrdiff_t(nearCount)),
                  expectedNear);
        EXPECT_EQ(far, expectedFar) << "spheres " << spheres;
    }
}

// The near list is gathered eight marks at a time: views near the ray at
// every place in and after a group of eight come out in order.
TEST(AvPickScan, TheNearListHoldsEveryNearViewAtAnyPlace) {
    for (size_t count : {1u, 7u, 8u, 9u, 16u, 23u}) {
        AvPickColumns columns;
        columns.Resize(count);
        std::vector<uint32_t> expected;
        for (size_t i = 0; i < count; ++i) {
            columns.x[i] = 1000;
            columns.y[i] = (i * 5 + count) % 3 == 0 ? 0.0f : 500.0f;
            columns.radius[i] = 20;
            columns.stamp0[i] = 1;
            if (columns.y[i] == 0)
                expected.push_back(uint32_t(i) << 1);
        }
        std::vector<uint32_t> near(count);
        const size_t nearCount =
            AvPickScan(&columns, 1, 1, 125, 0.01f, false, {0, 0, -40}, {1, 0, 0}, near.data());
        EXPECT_EQ(std::vector<uint32_t>(near.begin(), near.begin() + std::ptrdiff_t(nearCount)), expected)
            << count << " views";
    }
}

TEST(AvPickScan, ClearedAndNewSlotsAreNeverListed) {
    AvPickColumns columns;
    columns.Resize(2);
    columns.x[0] = 1000;
    columns.stamp0[0] = 5;
    columns.drawn[0] = 1;
    columns.sphereRadius[0] = 1e6f;
    columns.Clear(0);
    std::vector<uint32_t> near(2);
    // Stamps run from 0 up and skip the empty slot's value.
    for (uint32_t stamp : {0u, 5u, AV_PICK_NO_STAMP - 1}) {
        EXPECT_EQ(AvPickScan(&columns, stamp, 1, 125, 0.01f, true, {0, 0, -40}, {1, 0, 0}, near.data()), 0u);
        EXPECT_FALSE(columns.marks[0] & (AV_PICK_NEAR | AV_PICK_MODELS_LEFT));
        EXPECT_FALSE(columns.marks[1] & (AV_PICK_NEAR | AV_PICK_MODELS_LEFT));
    }
}

}  // namespace
