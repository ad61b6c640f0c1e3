// The quest burst: its scale glides towards 1 for half a second and back,
// its opacity comes in over the first tenth and goes over the last, and its
// frame goes at the first step after one second (a single long step too).
#include "Game/Ui/Game/Compass/CompassQuestEffect.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CompassBurstTest, GrowsFadesAndEnds) {
    struct Case {
        float at;  // seconds, in steps of 10 ms
        float alpha;
        bool growing;  // the scale is still rising
        bool alive;
    };
    const Case kCases[] = {
        {0.05f, 0.425f, true, true}, {0.1f, 0.85f, true, true}, {0.4f, 0.85f, true, true},
        {0.7f, 0.85f, false, true},  {0.95f, 0.425f, false, true}, {1.0f, 0.0f, false, true},
        {1.01f, 0.0f, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.at);
        CompassBurst b;
        b.size = 65;
        bool alive = true;
        float last = b.value;
        bool rising = false;
        const int steps = int(std::lround(c.at / 0.01f));
        for (int i = 0; i < steps; ++i) {
            last = b.value;
            alive = b.Step(0.01f);
            rising = b.value > last;
        }
        EXPECT_NEAR(b.Alpha(), c.alpha, 0.02f);
        EXPECT_EQ(rising, c.growing);
        EXPECT_EQ(alive, c.alive);
        EXPECT_GT(b.value, 0.0f);
        EXPECT_LT(b.value, 1.0f);
        EXPECT_FLOAT_EQ(b.Outer(), b.Inner() * 1.65f);
    }
    CompassBurst once;
    EXPECT_FALSE(once.Step(2.0f));
    CompassBurst odd;
    EXPECT_TRUE(odd.Step(std::nanf("")));
    EXPECT_TRUE(std::isfinite(odd.value));
    // The squares turn against each other: -0.9 pi and 1.5 pi over the second.
    CompassBurst turned;
    turned.elapsed = 1.0f;
    EXPECT_NEAR(turned.InnerTurn(), -0.9f * 3.14159265f, 1e-4f);
    EXPECT_NEAR(turned.OuterTurn(), 1.5f * 3.14159265f, 1e-4f);
}

using CompassQuestEffectTest = CtlTest;

TEST_F(CompassQuestEffectTest, TheFrameGoesAtTheFirstStepAfterOneSecond) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    float size = 65;
    const FrameId burst = FrameCreate(parent, 0, 0, CompassQuestEffectProc, reinterpret_cast<uintptr_t>(&size), nullptr);
    ASSERT_NE(burst, 0u);
    FrameSetRect(burst, {100, 100}, {65, 65});
    for (int i = 0; i < 62; ++i) {
        Pass(16);
        ASSERT_TRUE(FrameIsValid(burst)) << i;
    }
    Pass(16);  // 1.008 s
    EXPECT_FALSE(FrameIsValid(burst));
    // One long step ends it at once.
    const FrameId other = FrameCreate(parent, 0, 0, CompassQuestEffectProc, reinterpret_cast<uintptr_t>(&size), nullptr);
    Pass(16);
    Pass(2000);
    EXPECT_FALSE(FrameIsValid(other));
}

}  // namespace
