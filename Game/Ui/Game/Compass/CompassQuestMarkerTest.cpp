// The quest marker on the compass: the star inside the range (turning once
// every 16 s, pulsing 0.8 to 1.2, fading in near the middle) and the arrow
// on the rim beyond it (pulsing 1.4 to 1.6, pointing towards the marker).
#include "Game/Ui/Game/Compass/CompassQuestMarker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const MathRect kDisc{0, 20, 200, 220};
const MathVec2 kCentre{0, 0}, kNorth{0, 1};
constexpr float kPi = 3.14159265f;

TEST(CompassQuestMarkerTest, StarInsideArrowOnTheRim) {
    struct Case {
        MathVec2 p;
        bool onRim;
        float x, y;  // where it goes
        float angle;  // its direction at phase 0
        uint32_t alpha;
    };
    const Case kCases[] = {
        {{0, 2250}, false, 100, 160.625f, kPi / 2, 255},
        {{4500, 0}, false, 181.25f, 120, 0, 255},  // exactly on the range circle: still the star
        {{9000, 0}, true, 181.25f, 120, 0, 255},
        {{0, -90000}, true, 100, 38.75f, -kPi / 2, 255},
        {{562.5f, 0}, false, 100 + 0.05078125f * 200, 120, 0, 127},  // half the fade
        {{0, 0}, false, 100, 120, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        CompassQuestMarkerLook look{};
        ASSERT_TRUE(CompassQuestMarkerLookAt(kDisc, c.p, kCentre, kNorth, 0, &look));
        EXPECT_EQ(look.onRim, c.onRim);
        EXPECT_NEAR(look.at.x, c.x, 1e-3f);
        EXPECT_NEAR(look.at.y, c.y, 1e-3f);
        EXPECT_NEAR(look.rotation, c.angle, 1e-4f);
        EXPECT_EQ(look.alpha, c.alpha);
    }
    CompassQuestMarkerLook look{};
    EXPECT_FALSE(CompassQuestMarkerLookAt(kDisc, {std::nanf(""), 0}, kCentre, kNorth, 0, &look));
    // Turned: with the camera looking east, a marker to the east is up.
    ASSERT_TRUE(CompassQuestMarkerLookAt(kDisc, {9000, 0}, kCentre, {1, 0}, 0, &look));
    EXPECT_NEAR(look.at.x, 100, 1e-3f);
    EXPECT_NEAR(look.at.y, 201.25f, 1e-3f);
    EXPECT_NEAR(look.rotation, kPi / 2, 1e-4f);
}

TEST(CompassQuestMarkerTest, ItTurnsOnceInSixteenSecondsAndPulsesWithinItsBounds) {
    float phase = 0;
    float lowIn = 9, highIn = 0, lowRim = 9, highRim = 0;
    for (int i = 0; i < 1600; ++i) {
        phase = CompassQuestPhase(phase, 0.01f);
        ASSERT_GE(phase, 0);
        ASSERT_LT(phase, 2 * kPi);
        CompassQuestMarkerLook in{}, rim{};
        ASSERT_TRUE(CompassQuestMarkerLookAt(kDisc, {0, 2250}, kCentre, kNorth, phase, &in));
        ASSERT_TRUE(CompassQuestMarkerLookAt(kDisc, {0, 20000}, kCentre, kNorth, phase, &rim));
        lowIn = std::min(lowIn, in.pulse);
        highIn = std::max(highIn, in.pulse);
        lowRim = std::min(lowRim, rim.pulse);
        highRim = std::max(highRim, rim.pulse);
        EXPECT_NEAR(rim.rotation, kPi / 2, 1e-4f);  // the arrow does not spin
    }
    EXPECT_NEAR(lowIn, 0.8f, 1e-3f);
    EXPECT_NEAR(highIn, 1.2f, 1e-3f);
    EXPECT_NEAR(lowRim, 1.4f, 1e-3f);
    EXPECT_NEAR(highRim, 1.6f, 1e-3f);
    // Sixteen seconds make one whole turn, backwards.
    EXPECT_NEAR(std::fmod(phase + 1e-3f, 2 * kPi), 1e-3f, 2e-3f);
    EXPECT_NEAR(CompassQuestPhase(0, 4), 1.5f * kPi, 1e-4f);
    EXPECT_EQ(CompassQuestPhase(std::nanf(""), 1), CompassQuestPhase(0, 1));
    EXPECT_EQ(CompassQuestPhase(1, -5), 1.0f);
}

}  // namespace
