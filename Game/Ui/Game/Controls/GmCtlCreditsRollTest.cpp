// The rolling credits list's motion: its end after (list + frame) / 16 s,
// across the tick's wrap.
#include "Game/Ui/Game/Controls/GmCtlCreditsRoll.h"

#include <gtest/gtest.h>

namespace {

TEST(GmCtlCreditsRoll, AThousandHighListInASixHundredFrameEndsAfterAHundredSeconds) {
    GmCreditsRoll roll;
    const uint32_t start = 0x7FFFF000u;  // the tick wraps into the sign bit on the way
    GmCreditsRollStart(&roll, start);
    GmCreditsRollLayout(&roll, 1000, 600);
    uint32_t now = start;
    for (int frame = 0; frame < 5999; ++frame) {
        now += 16;
        ASSERT_FALSE(GmCreditsRollTick(&roll, now)) << frame;
    }
    // 95.98 s so far; 100 s is reached within the next ticks.
    int more = 0;
    while (!GmCreditsRollTick(&roll, now += 16))
        ++more;
    EXPECT_NEAR((now - start) / 1000.0, 100.0, 0.05);
    EXPECT_GT(more, 240);
}

TEST(GmCtlCreditsRoll, ABackwardClockMovesNothing) {
    GmCreditsRoll roll;
    GmCreditsRollStart(&roll, 5000);
    GmCreditsRollLayout(&roll, 10, 10);
    EXPECT_FALSE(GmCreditsRollTick(&roll, 4000));
    EXPECT_EQ(roll.position, 0.0f);
    EXPECT_FALSE(GmCreditsRollTick(&roll, 5000));
    EXPECT_FLOAT_EQ(roll.position, 16.0f);
    EXPECT_TRUE(GmCreditsRollTick(&roll, 6300));
}

}  // namespace
