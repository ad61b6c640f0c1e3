#include "Game/AgentView/AvShadowView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kDeg = 0.017453292f;

TEST(AvShadowSun, TheElevationStaysBetweenFortyAndEightyFiveDegrees) {
    struct Case {
        float elevation, expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case kCases[] = {{0, 40 * kDeg},   {-1, 40 * kDeg},   {60 * kDeg, 60 * kDeg},    {1.57f, 85 * kDeg},
                           {inf, 85 * kDeg}, {-inf, 40 * kDeg}, {std::nanf(""), 40 * kDeg}};
    for (const Case& c : kCases) {
        const AvShadowSun sun = AvShadowSunOf(c.elevation);
        EXPECT_NEAR(sun.cosine, std::cos(c.expected), 1e-5) << c.elevation;
        EXPECT_NEAR(sun.sine, std::sin(c.expected), 1e-5) << c.elevation;
    }
}

// The ground rectangle is where the sun's rays through the figure's box
// meet the ground: from the foot's sunward edge to the top's far edge,
// h / tan(e) further from the sun than the foot's far edge.
TEST(AvShadowCamera, TheGroundRectangleIsTheFigureLaidAlongTheSunsRays) {
    struct Case {
        float elevation, radius, height;
    };
    const Case kCases[] = {
        {45 * kDeg, 20, 80}, {60 * kDeg, 30, 100}, {85 * kDeg, 10, 200}, {40 * kDeg, 150, 0}};
    const MathVec3 pos = {100, 50, -10};
    for (const Case& c : kCases) {
        const AvShadowSun sun = AvShadowSunOf(c.elevation);
        const AvShadowCamera cam = AvShadowCameraOf(pos, c.radius, c.height, sun);
        const float m = c.radius * sun.sine + c.height * 0.5f * sun.cosine;
        EXPECT_FLOAT_EQ(cam.ortho.x0, -m);
        EXPECT_FLOAT_EQ(cam.ortho.x1, m);
        EXPECT_FLOAT_EQ(cam.ortho.y0, -c.radius);
        EXPECT_FLOAT_EQ(cam.ortho.y1, c.radius);
        // The camera looks at the figure's middle along the sun's rays.
        EXPECT_FLOAT_EQ(cam.target.z, pos.z - c.height * 0.5f);
        const MathVec3 ray = {cam.target.x - cam.eye.x, cam.target.y - cam.eye.y, cam.target.z - cam.eye.z};
        EXPECT_NEAR(ray.x / AV_SHADOW_SUN_DISTANCE, sun.cosine, 1e-4);
        EXPECT_NEAR(ray.z / AV_SHADOW_SUN_DISTANCE, sun.sine, 1e-4);
        EXPECT_EQ(ray.y, 0);
        // Independently: the shadow runs from the foot's sunward edge to
        // the top's far edge cast onto the ground.
        const float tanE = sun.sine / sun.cosine;
        const float near = -c.radius;  // the foot's sunward edge stays where it is
        const float far = c.height / tanE + c.radius;
        EXPECT_NEAR(cam.ground.x0, near, 1e-3) << c.elevation;
        EXPECT_NEAR(cam.ground.x1, far, 1e-3) << c.elevation;
        EXPECT_FLOAT_EQ(cam.ground.y0, -c.radius);
        EXPECT_FLOAT_EQ(cam.ground.y1, c.radius);
    }
}

// The extents grow at once with a margin, shrink only after a window of
// frames without growth to the largest seen in it, and take a fresh
// measure as it is.
TEST(AvShadowExtents, GrowAtOnceAndShrinkAfterTheWindow) {
    struct Step {
        float radius, height;
        uint32_t frames;  // the measure repeated
        bool changed;     // on the last of them
        float r, h;       // then drawn at
    };
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    const Step kSteps[] = {
        {30, 60, 1, true, 30, 60},     // a fresh measure as it is
        {35, 60, 1, true, 45, 60},     // grew: with the margin
        {40, 60, 1, false, 45, 60},    // within: the window starts
        {20, 50, 498, false, 45, 60},  // one frame short of the window
        {20, 50, 1, true, 40, 60},     // the window's largest
        {20, 50, 499, false, 40, 60},   {20, 50, 1, true, 20, 50},
        {20, 70, 1, true, 20, 80},       // the height alone grew
        {500, 900, 1, true, 160, 210},   // capped before the margin
        {nan, inf, 1, false, 160, 210},  // read as the caps: within
    };
    AvShadowExtents e;
    int line = 0;
    for (const Step& s : kSteps) {
        bool changed = false;
        for (uint32_t i = 0; i < s.frames; ++i)
            changed = e.Measure(s.radius, s.height);
        EXPECT_EQ(changed, s.changed) << "step " << line;
        EXPECT_EQ(e.Radius(), s.r) << "step " << line;
        EXPECT_EQ(e.Height(), s.h) << "step " << line;
        ++line;
    }
    e.Reset();
    EXPECT_TRUE(e.Measure(12, 34));
    EXPECT_EQ(e.Radius(), 12);
    EXPECT_EQ(e.Height(), 34);
}

}  // namespace
