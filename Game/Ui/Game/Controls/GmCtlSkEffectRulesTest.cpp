// The overlays' rules: fill quads and blinking, duration bar values, the
// recharge clock's run and the requirement marks' record.
#include "Game/Ui/Game/Controls/GmCtlSkEffectRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Calls the rule functions on plain records, in the order an overlay would use them, and checks
// both the values they leave and the answers they return. NaN, infinite and too large inputs are
// mixed in with ordinary ones, because the rules promise a defined result for them. Toggles
// replays a whole blinking run tick by tick for the timer test, and death tests cover the ranges
// that the asserts guard.
TEST(GmCtlSkEffectRules, TheFillDrawsTheStretchedFirstRowAboveItsShare) {
    GmCtlSkFill fill;
    GmCtlSkFillSetFraction(&fill, 0);
    GmCtlSkFillQuads q = GmCtlSkFillLayout(fill, 0, 56);
    EXPECT_EQ(q.e, 0.0f) << "only the stretched first row";
    EXPECT_EQ(q.sourceHeight, 0.0f);
    GmCtlSkFillSetFraction(&fill, 1);
    q = GmCtlSkFillLayout(fill, 0, 56);
    EXPECT_EQ(q.e, 56.0f) << "only the image";
    EXPECT_FALSE(GmCtlSkFillSetFraction(&fill, 7)) << "held to 1: no change";
    EXPECT_TRUE(GmCtlSkFillSetFraction(&fill, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(fill.fraction, 0.0f);
}

// The tick times (from the start) at which the blank flag toggles.
std::vector<float> Toggles(float timer, float dt, float seconds, bool* endsBlank) {
    GmCtlSkFill fill;
    GmCtlSkFillSetTimer(&fill, timer);
    std::vector<float> toggles;
    bool blank = false;
    // The small tolerance keeps the last tick when the summed steps land slightly above the end.
    for (float t = dt; t <= seconds + 1e-4f; t += dt) {
        GmCtlSkFillTick(&fill, dt);
        // A tick changes the flag at most once, so comparing with the previous value misses no
        // toggle. Running out counts as one only if the fill was visible just before.
        if (fill.blank != blank)
            toggles.push_back(t);
        blank = fill.blank;
    }
    *endsBlank = fill.blank;
    return toggles;
}

TEST(GmCtlSkEffectRules, TheTimerBlinksFasterAsItRunsOutAndEndsBlank) {
    bool endsBlank = false;
    // 0.5 s is under the 4 s limit, so the threshold is the whole timer and the first tick
    // toggles. Running on to 1 s reads the flag well after the end.
    std::vector<float> toggles = Toggles(0.5f, 1.0f / 64, 1.0f, &endsBlank);
    ASSERT_FALSE(toggles.empty());
    EXPECT_NEAR(toggles[0], 1.0f / 64, 1e-4) << "from the first tick";
    EXPECT_TRUE(endsBlank);
    // Blinking starts at 10 - 4 = 6 s and the next toggles follow near 6.33 and 6.67, so 7 s hold
    // the three needed. The 0.01 tolerance covers one tick of 1/120 s.
    toggles = Toggles(10.0f, 1.0f / 120, 7.0f, &endsBlank);
    ASSERT_GE(toggles.size(), 3u);
    EXPECT_NEAR(toggles[0], 6.0f, 0.01f) << "4 s before the end";
    EXPECT_NEAR(toggles[1] - toggles[0], 1.0f / 3, 0.01f) << "every third of a second at first";
}

TEST(GmCtlSkEffectRules, DurationBars) {
    const float inf = std::numeric_limits<float>::infinity();
    GmCtlSkDurationBar bar = GmCtlSkDurationSet(inf, 8, 0);
    EXPECT_EQ(bar.value, GM_CTL_SK_DURATION_MAX);
    EXPECT_EQ(bar.rate, 0.0f);
    EXPECT_TRUE(bar.flash);
    bar = GmCtlSkDurationSet(3, 0, 500);
    EXPECT_EQ(bar.value, 0u);
    EXPECT_EQ(bar.rate, 0.0f);
    // The old value of 9000 is above the new 5000, so there is no flash.
    bar = GmCtlSkDurationSet(5, 10, 9000);
    EXPECT_EQ(bar.value, 5000u);
    EXPECT_FLOAT_EQ(bar.value + bar.rate * 5, 0.0f) << "empty 5 s later";
    EXPECT_FALSE(bar.flash);
    // The total is valid here, so only the check of the remaining time can catch the NaN.
    bar = GmCtlSkDurationSet(std::numeric_limits<float>::quiet_NaN(), 10, 0);
    EXPECT_EQ(bar.value, 0u);
    bar = GmCtlSkDurationSet(50, 10, 0);
    EXPECT_EQ(bar.value, GM_CTL_SK_DURATION_MAX) << "never above the maximum";
}

TEST(GmCtlSkEffectRules, TheRechargeClockRunsOutOnce) {
    GmCtlSkRecharge clock;
    GmCtlSkRechargeStart(&clock, 30, 30);
    EXPECT_EQ(clock.elapsed, 0.0f);
    EXPECT_FALSE(GmCtlSkRechargeAdvance(&clock, 29.5f));
    // Overshoots the half second left; elapsed is held at the total of 30.
    EXPECT_TRUE(GmCtlSkRechargeAdvance(&clock, 1));
    EXPECT_FALSE(GmCtlSkRechargeAdvance(&clock, 1)) << "notified once";
    // Starting again rearms the clock that has just run out; 30 - 10 gives the elapsed 20.
    GmCtlSkRechargeStart(&clock, 10, 30);
    EXPECT_EQ(clock.elapsed, 20.0f);
    GmCtlSkRechargeStart(&clock, 5, std::numeric_limits<float>::quiet_NaN());
    // No time passes, yet the advance still compares elapsed with the total of 0.
    EXPECT_TRUE(GmCtlSkRechargeAdvance(&clock, 0)) << "no total: ready at once";
}

TEST(GmCtlSkEffectRules, AnEndlessRechargeStandsFullAndNeverRunsOut) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const float remaining : {inf, 5.0f}) {
        GmCtlSkRecharge clock;
        GmCtlSkRechargeStart(&clock, remaining, inf);
        EXPECT_EQ(clock.elapsed, 0.0f);
        EXPECT_GT(clock.total, 0.0f) << "a total of 0 would read as ready";
        EXPECT_FALSE(GmCtlSkRechargeAdvance(&clock, 0));
        // The clock is not running, so even a huge step returns before anything is added.
        EXPECT_FALSE(GmCtlSkRechargeAdvance(&clock, 1e9f));
        EXPECT_EQ(clock.elapsed, 0.0f);
    }
}

TEST(GmCtlSkEffectRules, TheClockIsDrawnAgainOnceItsHandMovedHalfAPixel) {
    GmCtlSkRecharge clock;
    GmCtlSkRechargeStart(&clock, 30, 30);
    EXPECT_TRUE(GmCtlSkRechargeMoved(clock, 40)) << "never drawn";
    clock.drawn = clock.elapsed;
    EXPECT_FALSE(GmCtlSkRechargeMoved(clock, 40));
    // Half a pixel at 40 pixels from the centre: 1/80 of a radian, of 30 s.
    const float step = 30.0f / (6.2831853f * 80);
    // 0.45 of a pixel. As drawn is not updated between the steps, the next one adds up to 0.55 and
    // crosses the limit.
    GmCtlSkRechargeAdvance(&clock, step * 0.9f);
    EXPECT_FALSE(GmCtlSkRechargeMoved(clock, 40));
    GmCtlSkRechargeAdvance(&clock, step * 0.2f);
    EXPECT_TRUE(GmCtlSkRechargeMoved(clock, 40));
    // Written directly, since GmCtlSkRechargeStart would have turned the NaN into 0.
    clock.total = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(GmCtlSkRechargeMoved(clock, 40)) << "no total: drawn (as nothing)";
}

TEST(GmCtlSkEffectRules, MarksAnswerWhetherTheyChanged) {
    GmCtlSkMarkRecord stored = {6, 6, 9, 1};
    const GmCtlSkMarkRecord next = {3, 6, 2, 0};
    EXPECT_TRUE(GmCtlSkMarksSet(&stored, next));
    // The first call stored the record, so the same one now compares equal.
    EXPECT_FALSE(GmCtlSkMarksSet(&stored, next)) << "the same four values";
    // The weapon value 10 is the first one refused; the 9 stored above is allowed.
    EXPECT_DEATH(GmCtlSkMarksSet(&stored, {6, 6, 10, 0}), "SKILL_STIPULATIONS_WEAPON_TYPES");
    EXPECT_EQ(GmCtlSkMarksProvidedImage(0), 3u);
    EXPECT_EQ(GmCtlSkMarksRequiredImage(4), 4u);
    EXPECT_EQ(GmCtlSkMarksWeaponImage(8), 1u);
    EXPECT_DEATH(GmCtlSkMarksProvidedImage(6), "providedComboLink");
}

}  // namespace
