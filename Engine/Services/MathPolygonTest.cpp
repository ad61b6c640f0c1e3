// The winding-number polygon test against Boost.Geometry, and the bounding
// circle's cases.
#include "Engine/Services/MathPolygon.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, false, false>;  // counter-clockwise, open

TEST(MathPolygon, SquareHoldsItsCentreAndTruncationIgnoresNearEdges) {
    const MathVec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(MathPolygonContainsPoint({5, 5}, 4, square));
    EXPECT_FALSE(MathPolygonContainsPoint({15, 5}, 4, square));
    EXPECT_FALSE(MathPolygonContainsPoint({-0.5f, 5}, 4, square));
    // Just outside the left edge (|c| = 0.1): that edge does not count, so
    // the right edge alone makes it inside.
    EXPECT_TRUE(MathPolygonContainsPoint({-0.01f, 5}, 4, square));
    // On the right edge's line: |c| = 0 there, so the edge does not count,
    // nor does the left edge for a point just inside with |c| = 0.5.
    EXPECT_FALSE(MathPolygonContainsPoint({10, 5}, 4, square));
    EXPECT_FALSE(MathPolygonContainsPoint({9.95f, 5}, 4, square));
    // The same square wound the other way.
    const MathVec2 clockwise[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    EXPECT_TRUE(MathPolygonContainsPoint({5, 5}, 4, clockwise));
    // One point: nothing inside.
    EXPECT_FALSE(MathPolygonContainsPoint({0, 0}, 1, square));
}

// Distance from p to the segment a-b.
double SegmentDistance(const MathVec2& p, const MathVec2& a, const MathVec2& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

TEST(MathPolygon, AgreesWithBoostGeometryAwayFromTheEdges) {
    std::mt19937 rng(130);
    std::uniform_real_distribution<float> coord(-400.0f, 400.0f);
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        // A star-shaped polygon around a random centre: simple, any winding.
        const uint32_t n = 3 + rng() % 12;
        const float cx = coord(rng), cy = coord(rng);
        std::vector<MathVec2> poly;
        std::vector<float> angles;
        for (uint32_t i = 0; i < n; ++i)
            angles.push_back(6.2831853f * float(rng() % 10000) / 10000.0f);
        std::sort(angles.begin(), angles.end());
        angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
        if (angles.size() < 3)
            continue;
        BgPolygon bgPoly;
        for (float a : angles) {
            const float r = 20.0f + float(rng() % 300);
            poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
            bg::append(bgPoly.outer(), BgPoint(poly.back().x, poly.back().y));
        }
        if (round % 2)
            std::reverse(poly.begin(), poly.end());
        for (int k = 0; k < 100; ++k) {
            const MathVec2 p = {cx + coord(rng), cy + coord(rng)};
            double nearest = 1e30;
            for (size_t i = 0; i < poly.size(); ++i)
                nearest = std::fmin(nearest, SegmentDistance(p, poly[i], poly[(i + 1) % poly.size()]));
            if (nearest <= 1.0)
                continue;
            ++compared;
            ASSERT_EQ(MathPolygonContainsPoint(p, uint32_t(poly.size()), poly.data()),
                      bg::within(BgPoint(p.x, p.y), bgPoly))
                << "round " << round << " point " << p.x << "," << p.y;
        }
    }
    EXPECT_GT(compared, 20000);
}

TEST(MathPolygon, BoundCircle) {
    MathVec2 centre = {7, 7};
    float r = 7;
    MathPointsBoundCircle(0, nullptr, &centre, &r);
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
    EXPECT_EQ(r, 0.0f);
    const MathVec2 same[3] = {{2, 3}, {2, 3}, {2, 3}};
    MathPointsBoundCircle(3, same, &centre, &r);
    EXPECT_EQ(centre.x, 2.0f);
    EXPECT_EQ(r, 0.0f);
    const MathVec2 points[4] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    MathPointsBoundCircle(4, points, &centre, &r);
    EXPECT_EQ(centre.x, 2.0f);
    EXPECT_EQ(centre.y, 1.0f);
    EXPECT_EQ(r, 5.0f);
}

}  // namespace
