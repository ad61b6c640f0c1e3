// The status dots' rules: which icons show, the combo image and the
// right-to-left row.
#include "Game/Ui/Game/GmAgentStatusDotRules.h"

#include <gtest/gtest.h>

namespace {

TEST(GmAgentStatusDotRulesTest, DotsFromFlags) {
    EXPECT_EQ(GmStatusDotShownDots(0), 0u);
    EXPECT_EQ(GmStatusDotShownDots(0x882), 0b01110u);
    EXPECT_EQ(GmStatusDotShownDots(0x8000), 0b10000u);
    EXPECT_EQ(GmStatusDotShownDots(~0x8882u), 0u);
}

TEST(GmAgentStatusDotRulesTest, ComboImages) {
    const int32_t expected[] = {-1, 0, 1, 2, -1, -1};
    const uint32_t states[] = {0, 1, 2, 3, 4, 0xFFFFFFFF};  // 4 and up come from the server
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(GmStatusDotComboImage(states[i]), expected[i]) << states[i];
}

TEST(GmAgentStatusDotRulesTest, RowStandsRightToLeft) {
    GmStatusDotPlace places[GM_STATUS_DOT_CHILDREN] = {};
    float measured = -1;
    // Combo icon and flags 0x882: children 0, 1, 2, 3 from the right edge.
    EXPECT_EQ(GmStatusDotLayout(0b01111, 100, 20, places, &measured), 4u);
    EXPECT_EQ(measured, 64);
    const float x[] = {84, 68, 52, 36};
    for (uint32_t child = 0; child < 4; ++child) {
        EXPECT_EQ(places[child].x, x[child]) << child;
        EXPECT_EQ(places[child].y, 2);
        EXPECT_EQ(places[child].size, 16);
    }
    // Without the combo icon the first dot is rightmost; a short row
    // shrinks the icons to its height.
    EXPECT_EQ(GmStatusDotLayout(0b00110, 50, 10, places, &measured), 2u);
    EXPECT_EQ(places[1].x, 40);
    EXPECT_EQ(places[2].x, 30);
    EXPECT_EQ(places[1].y, 0);
    EXPECT_EQ(measured, 20);
    // Nothing shown measures 0 wide.
    EXPECT_EQ(GmStatusDotLayout(0, 50, 10, places, &measured), 0u);
    EXPECT_EQ(measured, 0);
}

}  // namespace
