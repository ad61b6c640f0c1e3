#include "Game/AgentView/AvPickScan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A ray along +x from the origin, 40 above the ground; views 1000 ahead.
TEST(AvPickScan, ListsInTableOrderTheViewsThatMayChangeThePick) {
    constexpr uint32_t kStamp = 7, kSerial = 3;
    struct Case {
        float y;  // distance from the ray's line
        uint32_t stamp0, stamp1, keptBy, drawn;
        bool listed, far;
    } const kCases[] = {
        {0, kStamp, 0, 0, 0, true, false},             // near the ray
        {0, 0, kStamp, 0, 0, true, false},             // seen by the second array only
        {0, AV_PICK_NO_STAMP, 6, 0, 0, false, false},  // not seen this frame
        {500, kStamp, 0, 0, 0, false, true},           // far, nothing drawn, not kept
        {500, kStamp, 0, 0, 1, true, true},            // far but drawn: the model test may hit
        {500, kStamp, 0, kSerial, 0, true, true},      // far but kept under the ray
        {500, kStamp, 0, kSerial - 1, 0, false, true}, // kept by an earlier pick only
        {140, kStamp, 0, 0, 0, true, false},           // within radius 20 and the widening 125
        {150, kStamp, 0, 0, 0, false, true},           // beyond both
    };
    AvPickColumns columns;
    const size_t count = std::size(kCases);
    columns.Resize(count);
    for (size_t i = 0; i < count; ++i) {
        columns.x[i] = 1000;
        columns.y[i] = kCases[i].y;
        columns.radius[i] = 20;
        columns.stamp0[i] = kCases[i].stamp0;
        columns.stamp1[i] = kCases[i].stamp1;
        columns.keptBy[i] = kCases[i].keptBy;
        columns.drawn[i] = kCases[i].drawn;
    }
    std::vector<uint32_t> out(count);
    const size_t listed = AvPickScan(&columns, kStamp, kSerial, 125, {0, 0, -40}, {1, 0, 0}, out.data());
    std::vector<uint32_t> expected;
    for (size_t i = 0; i < count; ++i)
        if (kCases[i].listed)
            expected.push_back(uint32_t(i) << 1 | (kCases[i].far ? 1u : 0u));
    EXPECT_EQ(std::vector<uint32_t>(out.begin(), out.begin() + std::ptrdiff_t(listed)), expected);
}

TEST(AvPickScan, ClearedAndNewSlotsAreNeverListed) {
    AvPickColumns columns;
    columns.Resize(2);
    columns.x[0] = 1000;
    columns.stamp0[0] = 5;
    columns.drawn[0] = 1;
    columns.Clear(0);
    std::vector<uint32_t> out(2);
    // Stamps run from 0 up and skip the empty slot's value.
    for (uint32_t stamp : {0u, 5u, AV_PICK_NO_STAMP - 1})
        EXPECT_EQ(AvPickScan(&columns, stamp, 1, 125, {0, 0, -40}, {1, 0, 0}, out.data()), 0u);
}

}  // namespace
