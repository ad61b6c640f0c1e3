// The idle frame rate's decisions on a fake clock.
#include "Game/Main/Program/MainIdle.h"

#include <gtest/gtest.h>

namespace {

TEST(MainIdlePacer, QuietOutsideTheWorldSlowsDownAndInputRestoresTheFullRate) {
    MainIdlePacer pacer;
    pacer.Start(60, 1000);
    EXPECT_EQ(pacer.OnCheck(1000 + MAIN_IDLE_AFTER_MS - 1, false), 0u);
    EXPECT_FALSE(pacer.IsIdle());
    EXPECT_EQ(pacer.OnCheck(1000 + MAIN_IDLE_AFTER_MS, false), MAIN_IDLE_RATE);
    EXPECT_TRUE(pacer.IsIdle());
    // Already idle: nothing to change.
    EXPECT_EQ(pacer.OnCheck(9000, false), 0u);
    EXPECT_EQ(pacer.OnActivity(9100), 60u);
    EXPECT_FALSE(pacer.IsIdle());
    // Activity while active changes nothing, and the quiet time starts again.
    EXPECT_EQ(pacer.OnActivity(9200), 0u);
    EXPECT_EQ(pacer.OnCheck(9200 + MAIN_IDLE_AFTER_MS - 1, false), 0u);
    EXPECT_EQ(pacer.OnCheck(9200 + MAIN_IDLE_AFTER_MS, false), MAIN_IDLE_RATE);
}

TEST(MainIdlePacer, TheWorldKeepsTheFullRate) {
    MainIdlePacer pacer;
    pacer.Start(60, 0);
    EXPECT_EQ(pacer.OnCheck(60000, true), 0u);
    EXPECT_FALSE(pacer.IsIdle());
    // Idle at the login screen, then the world is entered.
    EXPECT_EQ(pacer.OnCheck(120000, false), MAIN_IDLE_RATE);
    EXPECT_EQ(pacer.OnCheck(120250, true), 60u);
    EXPECT_FALSE(pacer.IsIdle());
}

TEST(MainIdlePacer, TheUiSettingItsRateEachTickKeepsIdlingAndItsRateIsReturnedTo) {
    MainIdlePacer pacer;
    pacer.Start(0, 0);
    EXPECT_EQ(pacer.SetFullRate(60), 0u);
    EXPECT_EQ(pacer.OnCheck(5000, false), MAIN_IDLE_RATE);
    // Each tick the UI sets its rate again: the idle rate is set after it.
    EXPECT_EQ(pacer.SetFullRate(30), MAIN_IDLE_RATE);
    EXPECT_TRUE(pacer.IsIdle());
    EXPECT_EQ(pacer.OnActivity(5100), 30u);
    // A rate the idle rate would not slow down ends idling and stands.
    EXPECT_EQ(pacer.OnCheck(9000, false), MAIN_IDLE_RATE);
    EXPECT_EQ(pacer.SetFullRate(0), 0u);
    EXPECT_FALSE(pacer.IsIdle());
}

TEST(MainIdlePacer, SlowOrUnpacedRatesAreLeftAlone) {
    for (uint32_t rate : {0u, MAIN_IDLE_RATE, MAIN_IDLE_RATE - 1}) {
        MainIdlePacer pacer;
        pacer.Start(rate, 0);
        EXPECT_EQ(pacer.OnCheck(60000, false), 0u) << rate;
        EXPECT_FALSE(pacer.IsIdle()) << rate;
    }
}

TEST(MainIdlePacer, TheClockWrappingAroundStillCountsTheQuietTime) {
    MainIdlePacer pacer;
    pacer.Start(60, 0xFFFFFF00u);
    EXPECT_EQ(pacer.OnCheck(0x100, false), 0u);
    EXPECT_EQ(pacer.OnCheck(0xFFFFFF00u + MAIN_IDLE_AFTER_MS, false), MAIN_IDLE_RATE);
}

}  // namespace
