// The map window's camera arithmetic: zoom range, centre clamping, pointer
// to map and map to world.
#include "Game/Ui/Game/Map/GmMapCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// The inset's view over a frame 400 x 300 round (500, 400): the extent
// becomes the visible part; the centre moves by the clipped amount on the
// sides the visible part starts at and by half the shortfall.
TEST(GmMapCamera, TheInsetCorrectsItsViewForAClippedFrame) {
    struct Case {
        const char* what;
        MathRect visible;
        MathVec2 extent, centre;
    };
    const Case kCases[] = {
        {"not clipped", {0, 0, 400, 300}, {400, 300}, {500, 400}},
        {"clipped 100 on the left and 50 below", {100, 50, 400, 300}, {300, 250}, {450, 425}},
        {"clipped 100 on the right and 50 on top", {0, 0, 300, 250}, {300, 250}, {550, 375}},
        {"clipped less than a unit on the left", {0.5f, 0, 400, 300}, {399.5f, 300}, {500.25f, 400}},
    };
    for (const Case& c : kCases) {
        MathVec2 e = {400, 300}, centre = {500, 400};
        GmMapAdjustForFrame(c.visible, &e, &centre);
        EXPECT_FLOAT_EQ(e.x, c.extent.x) << c.what;
        EXPECT_FLOAT_EQ(e.y, c.extent.y) << c.what;
        EXPECT_FLOAT_EQ(centre.x, c.centre.x) << c.what;
        EXPECT_FLOAT_EQ(centre.y, c.centre.y) << c.what;
    }
}

// The callout from the paint rectangle {0, 0, 200, 100} (inner edges x 5 and
// 196, y 4 and 103): a triangle toward an anchor beyond the top or bottom
// edge, one toward an anchor beyond the left or right edge, none inside.
TEST(GmMapCamera, TheCalloutPointsOnlyAtAnAnchorOutside) {
    struct Case {
        const char* what;
        MathVec2 anchor;
        std::vector<uint16_t> indices;
        MathVec2 nearCorner, farX, farY;  // vertices 1, 2 and 3
    };
    const Case kCases[] = {
        {"inside", {100, 50}, {}, {196, 103}, {5, 103}, {196, 4}},
        {"on an inner edge", {5, 4}, {}, {5, 4}, {196, 4}, {5, 103}},
        {"beyond the top", {100, 150}, {0, 2, 1}, {196, 103}, {5, 103}, {196, 4}},
        {"beyond the left", {4.9f, 50}, {0, 1, 3}, {5, 103}, {196, 103}, {5, 4}},
        {"beyond a corner", {-50, -50}, {0, 2, 1, 0, 1, 3}, {5, 4}, {196, 4}, {5, 103}},
        {"not a number", {NAN, NAN}, {}, {196, 103}, {5, 103}, {196, 4}},
    };
    for (const Case& c : kCases) {
        const GmMapCallout got = GmMapCalloutBuild(c.anchor, {0, 0, 200, 100});
        EXPECT_EQ(std::vector<uint16_t>(got.indices, got.indices + got.indexCount), c.indices) << c.what;
        const MathVec2 want[3] = {c.nearCorner, c.farX, c.farY};
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(got.vertices[i + 1].x, want[i].x) << c.what << " " << i + 1;
            EXPECT_FLOAT_EQ(got.vertices[i + 1].y, want[i].y) << c.what << " " << i + 1;
        }
    }
}

}  // namespace
