// The casting bar's maximum for server times and its layout.
#include "Game/Ui/Game/Controls/GmCtlSkProgressLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks the two layout functions by value alone, with no frames made. This test gives the maximum
// ordinary, tiny, negative, NaN and huge times: 0.0015 s gives about 1.5 and so 2, while infinity
// and 1e30 both stop at 86,400 x 1000. The other test covers the wide, narrow and iconless
// layouts.
TEST(GmCtlSkProgressLayout, ActivationTimesFromTheServerAreHeld) {
    EXPECT_EQ(GmCtlSkProgressMaxForSeconds(2.0f), 2000u) << "fills in 2 s at 1000 a second";
    EXPECT_EQ(GmCtlSkProgressMaxForSeconds(0.0015f), 2u) << "rounded up";
    EXPECT_EQ(GmCtlSkProgressMaxForSeconds(0), 0u);
    EXPECT_EQ(GmCtlSkProgressMaxForSeconds(-5), 0u);
    EXPECT_EQ(GmCtlSkProgressMaxForSeconds(std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_EQ(GmCtlSkProgressMaxForSeconds(std::numeric_limits<float>::infinity()), 86400000u);
    EXPECT_EQ(GmCtlSkProgressMaxForSeconds(1e30f), 86400000u) << "no wrap in 32 bits";
}

// At 200 x 40 the ratio is 5, so the bar is centred from 20 - 8 = 12. At 40 x 60 it is 0.67: the
// icon takes y 20 to 60 and the bar y 4 to 20.
TEST(GmCtlSkProgressLayout, TheBarGoesBesideAWideIconAndAboveOrBelowANarrowOne) {
    GmCtlSkProgressRects r = GmCtlSkProgressLayout(200, 40, 16, true, false);
    EXPECT_EQ(r.icon.x1 - r.icon.x0, 40.0f);
    EXPECT_EQ(r.bar.x0, 40.0f);
    EXPECT_EQ(r.bar.x1, 200.0f);
    EXPECT_EQ(r.bar.y0, 12.0f) << "centred";
    r = GmCtlSkProgressLayout(40, 60, 16, true, false);
    EXPECT_EQ(r.bar.y0, 60.0f - 40 - 16) << "just above the icon";
    EXPECT_EQ(r.bar.x1, 40.0f);
    r = GmCtlSkProgressLayout(40, 60, 16, true, true);
    EXPECT_EQ(r.bar.y0, 60.0f) << "below the control in the upper half";
    r = GmCtlSkProgressLayout(200, 40, 16, false, false);
    EXPECT_EQ(r.icon.x1 - r.icon.x0, 0.0f) << "no icon with the style";
    EXPECT_EQ(r.bar.x0, 0.0f);
}

}  // namespace
