// The effect floater's tracks: absolute times, the four interpolations,
// holding, and an animation that ends exactly at its longest track.
#include "Game/Ui/Game/GmEffectFloaterTrack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the track arithmetic on its own, with no frame involved: conversion of durations,
// blending codes, the search for the key pair and the animation's clamped end. The tests build
// tracks through the same conversion the floater uses, so their key times are durations too.
TEST(GmEffectFloaterTrackTest, DurationsBecomeAbsoluteTimes) {
    // Key 0's own time and code are ignored: it stands at 0 and holds.
    const GmFloaterScalarKey keys[] = {{5, 1, 0}, {0.5f, 1, 1}, {0.25f, 0, 2}, {1, 1, 3}};
    const GmFloaterScalarTrack track = GmFloaterTrackFromDurations(keys, 4);
    ASSERT_EQ(track.keys.size(), 4u);
    EXPECT_EQ(track.keys[0].time, 0);
    EXPECT_EQ(track.keys[0].interpolation, GM_FLOATER_HOLD);
    EXPECT_FLOAT_EQ(track.keys[1].time, 0.5f);
    // The sum starts after key 0: 0.5 + 0.25 = 0.75, and the last duration of 1 makes 1.75. Key
    // 0's own 5 appears nowhere.
    EXPECT_FLOAT_EQ(track.keys[2].time, 0.75f);
    EXPECT_FLOAT_EQ(track.Length(), 1.75f);
}

TEST(GmEffectFloaterTrackTest, Interpolations) {
    struct Case {
        uint32_t code;
        float time;
        float expected;
    };
    const Case cases[] = {
        {GM_FLOATER_LINEAR, 0.5f, 5},
        {GM_FLOATER_LINEAR, 1, 10},
        {GM_FLOATER_EASE_IN, 0.5f, 1.25f},
        {GM_FLOATER_EASE_OUT, 0.5f, 10 * std::pow(0.5f, 0.33333334f)},
        {GM_FLOATER_HOLD, 0.999f, 0},  // code 0 holds until the key, then jumps
        {GM_FLOATER_HOLD, 1, 10},
        {7, 0.5f, 0},                  // an unknown code holds
        {GM_FLOATER_LINEAR, -1, 0},    // before the first key
        {GM_FLOATER_LINEAR, 3, 10},    // past the last key
    };
    for (const Case& c : cases) {
        // The value runs from 0 at time 0 to 10 at time 1, and the code under test sits on the
        // later key, since that one governs the segment.
        const GmFloaterScalarKey keys[] = {{0, 0, 0}, {1, c.code, 10}};
        const GmFloaterScalarTrack track = GmFloaterTrackFromDurations(keys, 2);
        // The fallback of -5 matches no expected value, so a track wrongly taken as empty would
        // show.
        EXPECT_FLOAT_EQ(GmFloaterTrackValue(track, c.time, -5), c.expected) << "code " << c.code << " at " << c.time;
    }
}

TEST(GmEffectFloaterTrackTest, BinarySearchFindsTheRightPair) {
    // Values are squares, so neighbouring steps differ (1, 3, 5 and so on) and blending the wrong
    // pair gives a wrong midpoint.
    GmFloaterScalarKey keys[40];
    for (uint32_t i = 0; i < 40; ++i)
        keys[i] = {0.1f, GM_FLOATER_LINEAR, float(i * i)};
    const GmFloaterScalarTrack track = GmFloaterTrackFromDurations(keys, 40);
    for (uint32_t i = 0; i + 1 < 40; ++i) {
        // The times are read back from the track because adding 0.1 repeatedly in floats does not
        // land exactly on multiples of 0.1.
        const float mid = (track.keys[i].time + track.keys[i + 1].time) / 2;
        EXPECT_NEAR(GmFloaterTrackValue(track, mid, 0), (float(i * i) + float((i + 1) * (i + 1))) / 2, 1e-3f) << i;
    }
}

TEST(GmEffectFloaterTrackTest, PointTracksMoveBothAxes) {
    const GmFloaterPointKey keys[] = {{0, 0, 0, 1}, {2, GM_FLOATER_LINEAR, 4, -1}};
    // Time 0.5 of 2 is t = 0.25, so x = 0 + 0.25 * 4 = 1 and y = 1 + 0.25 * (-2) = 0.5.
    const GmFloaterPoint p = GmFloaterTrackValue(GmFloaterTrackFromDurations(keys, 2), 0.5f, {9, 9});
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    // An empty track returns the caller's fallback point unchanged.
    EXPECT_FLOAT_EQ(GmFloaterTrackValue(GmFloaterPointTrack{}, 1, {9, 8}).y, 8);
}

TEST(GmEffectFloaterTrackTest, OneKeyHoldsAndEndsAtTheLongestTrack) {
    GmFloaterAnim anim;
    const GmFloaterScalarKey opacity[] = {{0, 0, 0.25f}};  // one key: holds, length 0
    const GmFloaterScalarKey scale[] = {{0, 0, 1}, {0.5f, GM_FLOATER_LINEAR, 2}, {0.5f, GM_FLOATER_LINEAR, 3}};
    const GmFloaterPointKey offset[] = {{0, 0, 0, 0}, {0.4f, GM_FLOATER_LINEAR, 1, 1}};
    anim.opacity = GmFloaterTrackFromDurations(opacity, 1);
    anim.scale = GmFloaterTrackFromDurations(scale, 3);
    anim.offset = GmFloaterTrackFromDurations(offset, 2);
    GmFloaterAnimStart(&anim);
    // The lengths are 0 for opacity, 0.5 + 0.5 = 1 for scale and 0.4 for offset.
    EXPECT_FLOAT_EQ(anim.duration, 1);
    EXPECT_FLOAT_EQ(anim.opacityValue, 0.25f);
    EXPECT_FLOAT_EQ(anim.scaleValue, 1);
    EXPECT_FALSE(GmFloaterAnimTick(&anim, 0.75f));
    EXPECT_FLOAT_EQ(anim.opacityValue, 0.25f);
    // Time 0.75 is halfway between the scale keys at 0.5 and 1, so the value is halfway between 2
    // and 3.
    EXPECT_FLOAT_EQ(anim.scaleValue, 2.5f);
    // The offset track ended at 0.4 and holds its last key while the scale goes on.
    EXPECT_FLOAT_EQ(anim.offsetValue.x, 1);
    EXPECT_TRUE(GmFloaterAnimTick(&anim, 0.6f));  // overshoots by 0.35 s
    // Exact equality is right here, since the end assigns the duration to the elapsed time.
    EXPECT_EQ(anim.elapsed, anim.duration);
    EXPECT_FLOAT_EQ(anim.scaleValue, 3);
}

TEST(GmEffectFloaterTrackTest, NoKeysEndsAtOnce) {
    GmFloaterAnim anim;
    // With three empty tracks the duration is 0, so the first tick already reaches the end.
    GmFloaterAnimStart(&anim);
    EXPECT_EQ(anim.duration, 0);
    EXPECT_TRUE(GmFloaterAnimTick(&anim, 0.016f));
    // The 0.016 s step is discarded by the clamp to the zero duration.
    EXPECT_EQ(anim.elapsed, 0);
}

}  // namespace
