// The virtual joystick's knob and area: what a drag reports and which
// pointer owns the knob.
#include "Game/Ui/Game/Controls/GmCtlVirtualJoystick.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GmCtlVirtualJoystick, ADragReportsItsNormalisedAndCurvedPosition) {
    GmJoystickKnob knob({100, 100}, GM_JOYSTICK_CURVE_POWER, GM_JOYSTICK_CURVE_EXPONENT);
    GmJoystickReport r{};
    ASSERT_TRUE(knob.Move({15, 15}, &r));
    EXPECT_NEAR(r.normalized.x, 0.5f, 1e-6);
    EXPECT_NEAR(r.normalized.y, 0.5f, 1e-6);
    EXPECT_NEAR(r.curved.x, 0.5f * 0.35355f, 1e-5);
    EXPECT_NEAR(r.curved.y, 0.5f * 0.35355f, 1e-5);
    // The knob follows the normalised position: (0.5 + 1) / 2 x 60 = 45.
    MathVec2 from, to;
    knob.KnobRect(&from, &to);
    EXPECT_FLOAT_EQ(from.x, 45 - 13);
    EXPECT_FLOAT_EQ(to.y, 45 + 13);
    EXPECT_FLOAT_EQ(knob.Origin().x, 70);

    // Without the curve the strength is the position.
    GmJoystickKnob plain({0, 0}, 0, 3.0f);
    ASSERT_TRUE(plain.Move({15, 15}, &r));
    EXPECT_FLOAT_EQ(r.curved.x, 0.5f);
}

TEST(GmCtlVirtualJoystick, AStraightDragMovesTheStickAndSaturatesAtThePadsEdge) {
    struct Case {
        MathVec2 move;
        MathVec2 n;
    };
    const Case cases[] = {
        {{60, 0}, {1, 0}},
        {{0, -60}, {0, -1}},
        {{-12, 0}, {-0.4f, 0}},
        {{0, 30}, {0, 1}},
    };
    for (const Case& c : cases) {
        GmJoystickKnob knob({0, 0}, GM_JOYSTICK_CURVE_POWER, GM_JOYSTICK_CURVE_EXPONENT);
        GmJoystickReport r{};
        ASSERT_TRUE(knob.Move(c.move, &r)) << c.move.x << " " << c.move.y;
        EXPECT_NEAR(r.normalized.x, c.n.x, 1e-6) << c.move.x << " " << c.move.y;
        EXPECT_NEAR(r.normalized.y, c.n.y, 1e-6) << c.move.x << " " << c.move.y;
    }
    GmJoystickKnob knob({0, 0}, GM_JOYSTICK_CURVE_POWER, GM_JOYSTICK_CURVE_EXPONENT);
    EXPECT_FALSE(knob.Move({0, 0}, nullptr));
    EXPECT_FALSE(knob.Move({NAN, 1}, nullptr));
    // A tiny move stays in the dead zone: no strength.
    GmJoystickReport r{};
    ASSERT_TRUE(knob.Move({0.01f, 0.01f}, &r));
    EXPECT_EQ(r.curved.x, 0.0f);
}

TEST(GmCtlVirtualJoystick, OnePointerOwnsTheKnob) {
    GmJoystickArea area;
    EXPECT_FALSE(area.MouseDown(0, {10, 10}, true));  // not enabled yet
    area.SetEnabled(true);
    EXPECT_FALSE(area.MouseDown(0, {10, 10}, false));  // not over the area
    ASSERT_TRUE(area.MouseDown(0, {10, 10}, true));
    const GmJoystickKnob* knob = area.Knob();
    EXPECT_FALSE(area.MouseDown(0, {50, 50}, true));  // a second press
    EXPECT_FALSE(area.TouchDown(3, {50, 50}, true));
    EXPECT_EQ(area.Knob(), knob);
    EXPECT_FALSE(area.TouchEnd(3));  // a finger does not end the mouse's knob
    GmJoystickReport r{};
    EXPECT_TRUE(area.MouseMove({30, 0}, &r));
    EXPECT_FLOAT_EQ(r.normalized.x, 1.0f);
    EXPECT_FALSE(area.MouseUp(1));
    EXPECT_TRUE(area.MouseUp(0));
    EXPECT_EQ(area.Knob(), nullptr);

    // Fingers: moves are deltas from the last place of the same finger.
    ASSERT_TRUE(area.TouchDown(7, {100, 100}, true));
    EXPECT_FALSE(area.TouchMove(8, {130, 100}, &r));
    EXPECT_TRUE(area.TouchMove(7, {115, 100}, &r));
    EXPECT_TRUE(area.TouchMove(7, {115, 115}, &r));
    EXPECT_NEAR(r.normalized.x, 0.5f, 1e-6);
    EXPECT_NEAR(r.normalized.y, 0.5f, 1e-6);
    EXPECT_FALSE(area.TouchEnd(8));  // another finger leaves the knob
    EXPECT_NE(area.Knob(), nullptr);
    EXPECT_FALSE(area.MouseUp(7));
    EXPECT_TRUE(area.TouchEnd(7));
    EXPECT_EQ(area.Knob(), nullptr);
}

}  // namespace
