// The recharge clock's sweep: triangle counts at the ends and the table's
// turns, and the swept area checked against Boost.Geometry's intersection
// of the rectangle with the not-yet-elapsed sector.
#include "Game/Ui/Game/GmClockSweep.h"

// Boost.Geometry's intersection leaves a rescale factor unset on paths the
// compiler cannot rule out.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point>;

double TriangleArea(const GmClockTriangle& t) {
    return std::fabs(double(t.p[1].x - t.p[0].x) * double(t.p[2].y - t.p[0].y) -
                     double(t.p[2].x - t.p[0].x) * double(t.p[1].y - t.p[0].y)) *
           0.5;
}

// The rectangle's part swept from the hand at theta clockwise round to the
// top (theta 0 points up, y grows upwards).
double ExpectedArea(const GmClockRect& r, double theta) {
    const double cx = (r.x0 + r.x1) * 0.5, cy = (r.y0 + r.y1) * 0.5;
    const double radius = 100.0 * (std::fabs(r.x1 - r.x0) + std::fabs(r.y1 - r.y0));
    Polygon sector;
    // Counter-clockwise in the usual y-up sense is the reverse of the
    // clock's direction: walk from the top back down to the hand.
    bg::append(sector.outer(), Point(cx, cy));
    const int steps = 720;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * M_PI - (2 * M_PI - theta) * i / steps;
        bg::append(sector.outer(), Point(cx + radius * std::sin(a), cy + radius * std::cos(a)));
    }
    bg::append(sector.outer(), Point(cx, cy));
    bg::correct(sector);
    Polygon rect;
    bg::append(rect.outer(), Point(r.x0, r.y0));
    bg::append(rect.outer(), Point(r.x0, r.y1));
    bg::append(rect.outer(), Point(r.x1, r.y1));
    bg::append(rect.outer(), Point(r.x1, r.y0));
    bg::append(rect.outer(), Point(r.x0, r.y0));
    bg::correct(rect);
    std::vector<Polygon> parts;
    bg::intersection(rect, sector, parts);
    double area = 0;
    for (const Polygon& p : parts)
        area += bg::area(p);
    return area;
}

TEST(GmClockSweep, TheWholeRectangleAtTheStartAndNothingAtTheEnd) {
    GmClockTriangle t[GM_CLOCK_MAX_TRIANGLES];
    const GmClockRect unit = {0, 0, 1, 1};
    EXPECT_EQ(GmClockSweep(0, 30, unit, t), 5u);
    EXPECT_EQ(GmClockSweep(30, 30, unit, t), 0u);
    const float pi = 3.1415927f;
    // Just below a quarter of pi: the first triangle is a sliver ending at
    // the top right corner.
    ASSERT_EQ(GmClockSweep(pi / 4 * 0.999f, 2 * pi, unit, t), 5u);
    EXPECT_LT(TriangleArea(t[0]), 1e-3);
    EXPECT_FLOAT_EQ(t[0].p[2].x, 1.0f);
    EXPECT_FLOAT_EQ(t[0].p[2].y, 1.0f);
    EXPECT_EQ(GmClockSweep(7 * pi / 4 * 1.001f, 2 * pi, unit, t), 1u);
}

TEST(GmClockSweep, ServerTimesOfAnyKindAreHeld) {
    GmClockTriangle t[GM_CLOCK_MAX_TRIANGLES];
    const GmClockRect unit = {0, 0, 1, 1};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(GmClockSweep(5, nan, unit, t), 0u);
    EXPECT_EQ(GmClockSweep(5, -3, unit, t), 0u);
    EXPECT_EQ(GmClockSweep(5, 0, unit, t), 0u);
    EXPECT_EQ(GmClockSweep(5, inf, unit, t), 0u);
    EXPECT_EQ(GmClockSweep(-5, 10, unit, t), 5u) << "elapsed below 0 counts as 0";
    EXPECT_EQ(GmClockSweep(nan, 10, unit, t), 5u);
    EXPECT_EQ(GmClockSweep(50, 10, unit, t), 0u) << "elapsed past the total is the end";
    EXPECT_EQ(GmClockElapsedFromRemaining(10, 10), 0.0f);
    EXPECT_EQ(GmClockElapsedFromRemaining(4, 10), 6.0f);
    EXPECT_EQ(GmClockElapsedFromRemaining(20, 10), 0.0f) << "never below 0";
    EXPECT_EQ(GmClockElapsedFromRemaining(-1, 10), 10.0f);
    EXPECT_EQ(GmClockElapsedFromRemaining(nan, 10), 10.0f);
    EXPECT_EQ(GmClockElapsedFromRemaining(3, nan), 0.0f);
}

TEST(GmClockSweep, TheTrianglesCoverTheSweptSectorOfTheRectangle) {
    // The controls sweep a unit square, scaled to their size when drawn.
    const GmClockRect rects[] = {{0, 0, 1, 1}, {-2, 1, 1, 4}};
    for (const GmClockRect& r : rects) {
        for (int i = 0; i < 64; ++i) {
            const float total = 12.0f;
            const float elapsed = total * (float(i) + 0.37f) / 64.0f;
            GmClockTriangle t[GM_CLOCK_MAX_TRIANGLES];
            const unsigned n = GmClockSweep(elapsed, total, r, t);
            double area = 0;
            for (unsigned k = 0; k < n; ++k)
                area += TriangleArea(t[k]);
            const double theta = double(elapsed) / total * 2 * M_PI;
            EXPECT_NEAR(area, ExpectedArea(r, theta), 1e-4 * (r.x1 - r.x0) * (r.y1 - r.y0) + 1e-5)
                << "rect " << r.x0 << "," << r.y0 << " step " << i;
        }
    }
}

}  // namespace

namespace {

TEST(GmClockSweep, PixelRowsCoverWhatTheTrianglesCover) {
    const GmClockRect rect = {0, 0, 56, 56};
    MathRect spans[256];
    GmClockTriangle triangles[GM_CLOCK_MAX_TRIANGLES];
    unsigned count = GmClockSweep(0, 10, rect, triangles);
    unsigned n = GmClockSweepSpans(triangles, count, rect, 1, spans, 256);
    ASSERT_EQ(n, 56u) << "a whole rectangle is one span a row";
    for (unsigned i = 0; i < n; ++i) {
        EXPECT_FLOAT_EQ(spans[i].x0, 0);
        EXPECT_FLOAT_EQ(spans[i].x1, 56);
        EXPECT_FLOAT_EQ(spans[i].y0, float(i));
    }
    for (const float elapsed : {1.0f, 2.5f, 4.9f, 6.3f, 8.8f, 9.9f}) {
        count = GmClockSweep(elapsed, 10, rect, triangles);
        n = GmClockSweepSpans(triangles, count, rect, 1, spans, 256);
        float want = 0, got = 0;
        for (unsigned t = 0; t < count; ++t)
            want += float(TriangleArea(triangles[t]));
        for (unsigned i = 0; i < n; ++i) {
            EXPECT_GE(spans[i].x0, rect.x0);
            EXPECT_LE(spans[i].x1, rect.x1);
            got += (spans[i].x1 - spans[i].x0) * (spans[i].y1 - spans[i].y0);
        }
        EXPECT_NEAR(got, want, 56 * 56 * 0.01f) << "elapsed " << elapsed;
        EXPECT_LE(n, 2u * 56) << "at most two spans a row";
    }
    EXPECT_EQ(GmClockSweepSpans(triangles, 0, rect, 1, spans, 256), 0u);
    count = GmClockSweep(1, 10, rect, triangles);
    EXPECT_EQ(GmClockSweepSpans(triangles, count, rect, 1, spans, 10), 10u) << "never beyond the capacity";
    EXPECT_EQ(GmClockSweepSpans(triangles, count, rect, std::numeric_limits<float>::quiet_NaN(), spans, 256), 0u);
}

}  // namespace
