// The map window's camera arithmetic: zoom range, centre clamping, pointer
// to map and map to world.
#include "Game/Ui/Game/Map/GmMapCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GmMapCamera, ZoomStaysWithinItsRange) {
    struct Case {
        float in, out;
    };
    const Case kCases[] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {2.25f, 2.25f}, {3.5f, 3.5f}, {9.0f, 3.5f}, {NAN, 1.0f},
                           {-INFINITY, 1.0f}, {INFINITY, 3.5f}};
    for (const Case& c : kCases)
        EXPECT_FLOAT_EQ(GmMapClampZoom(c.in), c.out) << c.in;
    // One wheel notch of 120 is half a zoom step.
    EXPECT_FLOAT_EQ(120 / GM_MAP_ZOOM_WHEEL_UNIT, 0.5f);
}

// Per axis: clamped inside the bounds while the extent is smaller than
// them, the bounds' middle once it covers them.
TEST(GmMapCamera, CentreKeepsTheViewInsideTheBounds) {
    const uint32_t bounds[4] = {286, 190, 1536, 1440};  // 1250 x 1250
    struct Case {
        MathVec2 point, frame;
        float zoom;
        MathVec2 centre;
    };
    const Case kCases[] = {
        {{800, 800}, {400, 300}, 1, {800, 800}},
        {{0, 0}, {400, 300}, 1, {486, 340}},          // clamped to the top-left
        {{5000, 5000}, {400, 300}, 2, {1436, 1365}},  // extent 200 x 150
        {{0, 5000}, {2000, 300}, 1, {911, 1290}},     // x covered: the middle
        {{300, 300}, {1250, 1250}, 1, {911, 815}},    // exactly covering: the middle
    };
    for (const Case& c : kCases) {
        const MathVec2 got = GmMapClampCenter(c.point, c.frame, c.zoom, bounds);
        EXPECT_FLOAT_EQ(got.x, c.centre.x) << c.point.x << " " << c.frame.x << " " << c.zoom;
        EXPECT_FLOAT_EQ(got.y, c.centre.y) << c.point.y << " " << c.frame.y << " " << c.zoom;
    }
}

TEST(GmMapCamera, PointerAndWorldConversions) {
    // The frame's corners at zoom 2 round (500, 400): 200 x 150 map units.
    const MathVec2 tl = GmMapScreenToMap({-1, 1}, {400, 300}, 2, {500, 400});
    EXPECT_FLOAT_EQ(tl.x, 400);
    EXPECT_FLOAT_EQ(tl.y, 325);
    const MathVec2 br = GmMapScreenToMap({1, -1}, {400, 300}, 2, {500, 400});
    EXPECT_FLOAT_EQ(br.x, 600);
    EXPECT_FLOAT_EQ(br.y, 475);
    const MathRect v = GmMapVisibleRect({500, 400}, {400, 300}, 2);
    EXPECT_FLOAT_EQ(v.x0, 400);
    EXPECT_FLOAT_EQ(v.y0, 325);
    EXPECT_FLOAT_EQ(v.x1, 600);
    EXPECT_FLOAT_EQ(v.y1, 475);
    // Map to world: x from the map's left edge, y down from its top edge.
    const uint32_t mission[4] = {400, 300, 528, 428};
    const MathRect map = {-6144, -6144, 6144, 6144};
    const MathVec2 w = GmMapToWorld(mission, map, {464, 364});
    EXPECT_FLOAT_EQ(w.x, 0);
    EXPECT_FLOAT_EQ(w.y, 0);
    const MathVec2 corner = GmMapToWorld(mission, map, {400, 300});
    EXPECT_FLOAT_EQ(corner.x, -6144);
    EXPECT_FLOAT_EQ(corner.y, 6144);
}

}  // namespace
