// Zone trees and coverage masks against Boost.Geometry on random star
// polygons, and the mask and chunk rules at their edges.
#include "Engine/Map/Zones/ZnZone.h"
#include "Engine/Map/Zones/ZnTestUtil.h"

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <random>

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, true, true>;  // clockwise, closed
using BgLine = bg::model::linestring<BgPoint>;

namespace {

const MathRect kMap = {0, 0, 6144, 6144};

struct Fixture {
    ZnZoneSet set;
    Fixture() { ZnZoneSetInit(&set, kMap, false); }
    ~Fixture() { ZnZoneSetReleaseAll(&set, nullptr); }
    const ZnZone* Add(const std::vector<MathVec2>& v) {
        return ZnZoneCreate(&set, nullptr, uint32_t(v.size()), v.data(), 0, 0, true, 0, {});
    }
};

// A clockwise star around c: n vertices at falling angles, radii 0.3 r .. r.
std::vector<MathVec2> Star(std::mt19937* rng, float cx, float cy, float r, uint32_t n) {
    std::uniform_real_distribution<float> radius(0.3f * r, r);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    std::vector<MathVec2> v(n);
    for (uint32_t i = 0; i < n; ++i) {
        const float a = -2.0f * float(M_PI) * (float(i) + jitter(*rng)) / float(n);
        const float d = radius(*rng);
        v[i] = {cx + d * std::cos(a), cy + d * std::sin(a)};
    }
    return v;
}

BgPolygon ToBoost(const std::vector<MathVec2>& v) {
    BgPolygon poly;
    for (const MathVec2& p : v)
        poly.outer().push_back({p.x, p.y});
    poly.outer().push_back({v[0].x, v[0].y});
    return poly;
}

BgLine Ring(const BgPolygon& poly) {
    return BgLine(poly.outer().begin(), poly.outer().end());
}

// A map rectangle from file data far past any real map, or NaN, gives cell
// numbers held within +-2^29 (the conversion to int stays defined).
TEST(ZnZoneTest, MaskCellsOfAHugeOrNanRectangleStayWithinBounds) {
    const float nan = std::nanf("");
    const struct {
        MathRect map;
        MathRectI cells;
    } cases[] = {
        {{-4e18f, -4e18f, 4e18f, 4e18f}, {-(1 << 29), -(1 << 29), 1 << 29, 1 << 29}},
        {{0, 0, 3e12f, 384}, {0, 0, 1 << 29, 2}},
        {{nan, 0, nan, 384}, {0, 0, 0, 2}},
        {{0, 0, 768, 384}, {0, 0, 4, 2}},
    };
    for (const auto& c : cases) {
        const MathRectI r = ZnZoneMaskCells(c.map, c.map);
        EXPECT_EQ(r.x0, c.cells.x0);
        EXPECT_EQ(r.y0, c.cells.y0);
        EXPECT_EQ(r.x1, c.cells.x1);
        EXPECT_EQ(r.y1, c.cells.y1);
    }
}

TEST(ZnZoneTest, PointDiscAndSegmentMatchBoostOnStarPolygons) {
    std::mt19937 rng(20261216);
    std::uniform_real_distribution<float> unit(0, 1);
    int pointsCompared = 0, discsCompared = 0, segmentsCompared = 0;
    for (int polygon = 0; polygon < 1000; ++polygon) {
        Fixture f;
        const uint32_t n = 3 + uint32_t(unit(rng) * 30);
        const std::vector<MathVec2> v = Star(&rng, 3000, 3000, 1000, n);
        const BgPolygon poly = ToBoost(v);
        ASSERT_TRUE(bg::is_valid(poly)) << polygon;
        const BgLine ring = Ring(poly);
        const ZnZone* zone = f.Add(v);
        ASSERT_TRUE(zone);
        for (int i = 0; i < 40; ++i) {
            const MathVec2 p = {1900 + 2200 * unit(rng), 1900 + 2200 * unit(rng)};
            const BgPoint bp(p.x, p.y);
            const double edge = bg::distance(bp, ring);
            if (edge <= 0.01)
                continue;
            const bool inside = bg::within(bp, poly);
            EXPECT_EQ(ZnZoneContainsPoint(&f.set, zone, p), inside) << polygon << " " << p.x << " " << p.y;
            ++pointsCompared;
            // The tree refuses some discs inside a concave polygon (those
            // crossing an edge's line next to a leaf), never one outside.
            const float r = 300 * unit(rng);
            if (std::fabs(edge - r) > 0.05) {
                const bool discInside = inside && edge >= r;
                if (ZnZoneContainsDisc(&f.set, zone, p, r)) {
                    EXPECT_TRUE(discInside) << polygon;
                }
                ++discsCompared;
            }
            const MathVec2 q = {1900 + 2200 * unit(rng), 1900 + 2200 * unit(rng)};
            const BgLine seg{bp, BgPoint(q.x, q.y)};
            if (bg::distance(BgPoint(q.x, q.y), ring) > 0.01) {
                const ZnSegmentClass k = ZnZoneClassifySegment(&f.set, zone, {p.x, p.y, q.x - p.x, q.y - p.y});
                EXPECT_EQ(k.noneOutside, bg::within(seg, poly)) << polygon;
                EXPECT_EQ(k.someInside, bg::intersects(seg, poly)) << polygon;
                ++segmentsCompared;
            }
        }
    }
    EXPECT_GT(pointsCompared, 20000);
    EXPECT_GT(discsCompared, 20000);
    EXPECT_GT(segmentsCompared, 20000);
}

TEST(ZnZoneTest, DiscOnConvexPolygonsMatchesBoostExactly) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    for (uint32_t n = 3; n < 40; ++n) {
        Fixture f;
        std::vector<MathVec2> v(n);
        for (uint32_t i = 0; i < n; ++i) {
            const double a = -2 * M_PI * i / n;
            v[i] = {float(3000 + 800 * std::cos(a)), float(3000 + 800 * std::sin(a))};
        }
        const BgPolygon poly = ToBoost(v);
        const BgLine ring = Ring(poly);
        const ZnZone* zone = f.Add(v);
        for (int i = 0; i < 200; ++i) {
            const MathVec2 p = {2000 + 2000 * unit(rng), 2000 + 2000 * unit(rng)};
            const float r = 200 * unit(rng);
            const double edge = bg::distance(BgPoint(p.x, p.y), ring);
            if (std::fabs(edge - r) < 0.05 || edge < 0.01)
                continue;
            const bool expected = bg::within(BgPoint(p.x, p.y), poly) && edge >= r;
            EXPECT_EQ(ZnZoneContainsDisc(&f.set, zone, p, r), expected) << n << " " << i;
        }
    }
}

// Boost's answer for a cell, where it is clear: 0 and 3 for cells whose
// sides stay away from the boundary, 1 where the boundary crosses a side.
int BoostCell(const BgPolygon& poly, const BgLine& ring, int32_t cx, int32_t cy) {
    const double X = 192.0 * cx, Y = 192.0 * cy;
    const BgLine sides{{X, Y}, {X, Y + 192}, {X + 192, Y + 192}, {X + 192, Y}, {X, Y}};
    if (bg::intersects(sides, ring))
        return bg::distance(BgPoint(X, Y), ring) > 0.01 ? 1 : -1;
    if (bg::distance(sides, ring) < 0.01)
        return -1;
    if (bg::within(BgPoint(X + 96, Y + 96), poly))
        return 3;
    // The polygon lies in the cell or away from it: the corner decides.
    return bg::within(BgPoint(X, Y), poly) ? 1 : 0;
}

TEST(ZnZoneTest, MasksMatchBoostCellByCell) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(0, 1);
    int compared = 0;
    for (int polygon = 0; polygon < 40; ++polygon) {
        Fixture f;
        const std::vector<MathVec2> v = Star(&rng, 3000 + 100 * unit(rng), 3000, 1200, 5 + polygon);
        const BgPolygon poly = ToBoost(v);
        const BgLine ring = Ring(poly);
        const ZnZone* zone = f.Add(v);
        ASSERT_EQ((zone->cells.x1 - zone->cells.x0) % 4, 0);
        for (int32_t y = zone->cells.y0; y < zone->cells.y1; ++y)
            for (int32_t x = zone->cells.x0; x < zone->cells.x1; ++x) {
                const int expected = BoostCell(poly, ring, x, y);
                if (expected < 0)
                    continue;
                EXPECT_EQ(int(ZnZoneMaskCode(&f.set, zone, x, y)), expected) << polygon << " " << x << " " << y;
                ++compared;
            }
    }
    EXPECT_GT(compared, 5000);
}

TEST(ZnZoneTest, TreeIsFixedAndTriangleHasThreeNodes) {
    Fixture a, b;
    const std::vector<MathVec2> tri = {{100, 100}, {200, 400}, {400, 100}};
    const ZnZone* t = a.Add(tri);
    EXPECT_EQ(a.set.nodes.size(), 3u);
    EXPECT_TRUE(ZnZoneContainsPoint(&a.set, t, {200, 200}));
    EXPECT_FALSE(ZnZoneContainsPoint(&a.set, t, {100, 300}));
    std::mt19937 rng(3);
    const std::vector<MathVec2> star = Star(&rng, 3000, 3000, 900, 40);
    a.Add(star);
    b.Add(tri);
    b.Add(star);
    ASSERT_EQ(a.set.nodes.size(), b.set.nodes.size());
    for (size_t i = 0; i < a.set.nodes.size(); ++i) {
        EXPECT_EQ(a.set.nodes[i].x, b.set.nodes[i].x);
        EXPECT_EQ(a.set.nodes[i].front, b.set.nodes[i].front);
        EXPECT_EQ(a.set.nodes[i].back, b.set.nodes[i].back);
    }
}

TEST(ZnZoneTest, MaskEdges) {
    Fixture f;
    // Five cells wide: the mask is eight wide, the extra three outside.
    const ZnZone* wide = f.Add(ZnTestRect(10, 10, 950, 100));
    EXPECT_EQ(wide->cells.x0, 0);
    EXPECT_EQ(wide->cells.x1, 8);
    for (int32_t x = 5; x < 8; ++x)
        EXPECT_EQ(ZnZoneMaskCode(&f.set, wide, x, 0), ZONE_CELL_OUTSIDE);
    // Wholly inside one cell, touching none of its sides: outside.
    const ZnZone* small = f.Add(ZnTestRect(400, 400, 500, 500));
    EXPECT_EQ(ZnZoneMaskCode(&f.set, small, 2, 2), ZONE_CELL_OUTSIDE);
    // A zone past the map's edge is clipped to it.
    const ZnZone* clipped = f.Add(ZnTestRect(-500, -500, 300, 300));
    EXPECT_EQ(clipped->cells.x0, 0);
    EXPECT_EQ(clipped->cells.y0, 0);
}

TEST(ZnZoneTest, ChunkClassification) {
    ZnZoneSet set;
    ZnZoneSetInit(&set, {-6144, -6144, 6144, 6144}, false);
    // Cells -4 .. 4 in x and y: the inner 6 x 6 wholly inside.
    const ZnZone* zone = ZnZoneCreate(&set, nullptr, 4, ZnTestRect(-700, -700, 700, 700).data(), 0, 0, true, 0, {});
    ASSERT_EQ(zone->cells.x0, -4);
    // Level 0: chunk -1 lies in mask cell -1.
    EXPECT_EQ(ZnZoneClassifyChunk(&set, zone, 0, -1, -1), ZONE_CELL_INSIDE);
    EXPECT_EQ(ZnZoneClassifyChunk(&set, zone, 0, -8, -1), ZONE_CELL_PARTIAL);  // cell -4
    EXPECT_EQ(ZnZoneClassifyChunk(&set, zone, 0, -9, 0), ZONE_CELL_OUTSIDE);   // cell -5
    // Level 3: 4 x 4 cells; chunk -1 covers cells -4 .. -1, the outer ones partial.
    EXPECT_EQ(ZnZoneClassifyChunk(&set, zone, 3, -1, -1), ZONE_CELL_PARTIAL);
    EXPECT_EQ(ZnZoneClassifyChunk(&set, zone, 2, -1, -1), ZONE_CELL_INSIDE);
    // Level 4 reaches past the rectangle: never fully covered.
    const ZnZone* inner = ZnZoneCreate(&set, nullptr, 4, ZnTestRect(-1000, 0, 1000, 1600).data(), 0, 0, true, 0, {});
    EXPECT_NE(ZnZoneClassifyChunk(&set, inner, 4, 0, 0), ZONE_CELL_INSIDE);
    EXPECT_EQ(ZnZoneClassifyChunk(&set, inner, 4, 4, 4), ZONE_CELL_OUTSIDE);
    ZnZoneSetReleaseAll(&set, nullptr);
}

TEST(ZnZoneTest, DiscTouchingALeafEdgesLineIsRefused) {
    Fixture f;
    // An L: the disc near the inner corner crosses the line of an edge that
    // continues outside, yet lies inside the polygon.
    const std::vector<MathVec2> l = {{0, 0}, {0, 1000}, {500, 1000}, {500, 500}, {1000, 500}, {1000, 0}};
    const ZnZone* zone = f.Add(l);
    EXPECT_TRUE(ZnZoneContainsPoint(&f.set, zone, {250, 250}));
    EXPECT_TRUE(ZnZoneContainsDisc(&f.set, zone, {250, 250}, 100));
    EXPECT_FALSE(ZnZoneContainsDisc(&f.set, zone, {250, 250}, 260));
}

}  // namespace
