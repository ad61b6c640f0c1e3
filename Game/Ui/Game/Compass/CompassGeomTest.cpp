// The compass's shape and disc mapping: the 1 : 1.1 measure, the range
// circle at 0.40625 of the disc whatever its size, the rim clamp and the
// way back from the disc to the world.
#include "Game/Ui/Game/Compass/CompassGeom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CompassGeomTest, MeasureKeepsTheAspect) {
    struct Case {
        MathVec2 in, want;
    };
    const Case kCases[] = {
        {{100, 200}, {100, 110}},
        {{300, 100}, {90.909f, 100}},
        {{100, 110}, {100, 110}},
    };
    for (const Case& c : kCases) {
        const MathVec2 got = CompassMeasure(c.in);
        EXPECT_NEAR(got.x, c.want.x, 1e-3) << c.in.x << "x" << c.in.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-3) << c.in.x << "x" << c.in.y;
    }
}

TEST(CompassGeomTest, DiscSitsAtTheTopOfTheFrame) {
    const MathRect d = CompassDiscRect(200, 220);
    EXPECT_FLOAT_EQ(d.x0, 0);
    EXPECT_FLOAT_EQ(d.y0, 20);
    EXPECT_FLOAT_EQ(d.x1, 200);
    EXPECT_FLOAT_EQ(d.y1, 220);
    EXPECT_FLOAT_EQ(CompassDiscSize(d), 200);
}

TEST(CompassGeomTest, HitRadiusIsTheRangeCircle) {
    const MathRect d{0, 0, 256, 256};
    // 0.40625 of 256 is 104 units from the centre (128, 128): the circle
    // itself is outside, a hair within is inside.
    EXPECT_FALSE(CompassHitTest(d, {128 + 104, 128}));
    EXPECT_TRUE(CompassHitTest(d, {128 + 103.9f, 128}));
    EXPECT_TRUE(CompassHitTest(d, {128, 128}));
    EXPECT_FALSE(CompassHitTest(d, {0, 0}));
    EXPECT_FALSE(CompassHitTest(MathRect{0, 0, 0, 0}, {0, 0}));
}

TEST(CompassGeomTest, RangeReachesTheCircleAtAnySize) {
    for (const float size : {64.0f, 138.18f, 200.0f, 512.0f}) {
        const MathRect d{0, 0, size, size};
        bool inside = false;
        const MathVec2 q = CompassWorldToDisc(d, {1000 + COMPASS_RANGE, 50}, {1000, 50}, {0, 1}, COMPASS_RIM, &inside);
        EXPECT_TRUE(inside);
        EXPECT_NEAR(q.x - size / 2, COMPASS_RIM * size, 1e-3 * size);
        EXPECT_NEAR(q.y, size / 2, 1e-3 * size);
        CompassWorldToDisc(d, {1000 + COMPASS_RANGE * 1.001f, 50}, {1000, 50}, {0, 1}, COMPASS_RIM, &inside);
        EXPECT_FALSE(inside);
    }
}

TEST(CompassGeomTest, ViewingDirectionPointsUp) {
    const MathRect d{0, 0, 200, 200};
    // Looking east (+x): a point east of the centre is straight up.
    const MathVec2 q = CompassWorldToDisc(d, {2000, 0}, {0, 0}, {1, 0}, COMPASS_RIM, nullptr);
    EXPECT_NEAR(q.x, 100, 1e-3);
    EXPECT_GT(q.y, 100);
    // Looking north (+y): the same point is to the right.
    const MathVec2 r = CompassWorldToDisc(d, {2000, 0}, {0, 0}, {0, 1}, COMPASS_RIM, nullptr);
    EXPECT_GT(r.x, 100);
    EXPECT_NEAR(r.y, 100, 1e-3);
}

TEST(CompassGeomTest, ClampPutsFarPointsOnTheRim) {
    const MathRect d{0, 0, 200, 200};
    const MathVec2 far = CompassWorldToDisc(d, {-30000, 30000}, {0, 0}, {0, 1}, COMPASS_RIM, nullptr);
    const MathVec2 q = CompassDiscClamp(d, far, COMPASS_PING_RIM);
    const float u = q.x / 200 - 0.5f, v = q.y / 200 - 0.5f;
    EXPECT_NEAR(std::sqrt(u * u + v * v), COMPASS_PING_RIM, 1e-5);
    EXPECT_LT(u, 0);
    EXPECT_GT(v, 0);
    EXPECT_NEAR(u, -v, 1e-5);
    // The centre has no direction and stays.
    const MathVec2 c = CompassDiscClamp(d, {100, 100}, COMPASS_RIM);
    EXPECT_FLOAT_EQ(c.x, 100);
    EXPECT_FLOAT_EQ(c.y, 100);
}

TEST(CompassGeomTest, DiscToWorldUndoesWorldToDisc) {
    const MathRect d{0, 20, 200, 220};
    const MathVec2 centre{5000, -300};
    const float s = std::sqrt(0.5f);
    for (const MathVec2 rot : {MathVec2{0, 1}, MathVec2{1, 0}, MathVec2{s, -s}}) {
        const MathVec2 p{6200, 900};
        MathVec2 q = CompassWorldToDisc(d, p, centre, rot, COMPASS_RIM, nullptr);
        q.y += d.y0;
        const MathVec2 back = CompassDiscToWorld(d, q, centre, rot);
        EXPECT_NEAR(back.x, p.x, 0.5f);
        EXPECT_NEAR(back.y, p.y, 0.5f);
    }
}

}  // namespace
