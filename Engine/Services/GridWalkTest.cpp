// The grid walk: cells in order, entry from outside, corners and edges.
#include "Engine/Services/GridWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<uint32_t, uint32_t>>;

Cells Walk(const MathRect& rect, uint32_t nx, uint32_t ny, MathVec2 from, MathVec2 to) {
    GridWalk w;
    GridWalkInit(&w, rect, nx, ny);
    Cells out;
    if (!GridWalkStart(&w, from, to))
        return out;
    do
        out.push_back({w.cell[0], w.cell[1]});
    while (GridWalkStep(&w));
    return out;
}

TEST(GridWalk, VisitsTheCellsCrossedInOrder) {
    const MathRect r = {0, 0, 400, 300};  // 4 x 3 cells of 100; row 0 at the top
    EXPECT_EQ(Walk(r, 4, 3, {50, 250}, {350, 250}), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Walk(r, 4, 3, {50, 50}, {50, 250}), (Cells{{0, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(Walk(r, 4, 3, {150, 150}, {150, 150}), (Cells{{1, 1}}));  // zero length
    // From outside: enters at the nearest border crossing.
    EXPECT_EQ(Walk(r, 4, 3, {-100, 150}, {150, 150}), (Cells{{0, 1}, {1, 1}}));
    EXPECT_TRUE(Walk(r, 4, 3, {-100, -100}, {-50, 500}).empty());
    EXPECT_TRUE(Walk(r, 4, 3, {-100, 150}, {-100, 150}).empty());
    // Through a corner: the vertically adjacent cell first, then the diagonal.
    EXPECT_EQ(Walk(r, 4, 3, {50, 250}, {150, 150}), (Cells{{0, 0}, {0, 1}, {1, 1}}));
    // From the top-right corner inwards: clamped into the last column, first row.
    EXPECT_EQ(Walk(r, 4, 3, {400, 300}, {350, 250}), (Cells{{3, 0}}));
    // Leaving the grid ends the walk.
    EXPECT_EQ(Walk(r, 4, 3, {350, 50}, {900, 50}), (Cells{{3, 2}}));
}

TEST(GridWalk, CellRectFollowsTheWalk) {
    GridWalk w;
    GridWalkInit(&w, {-300, 1000, 0, 1300}, 3, 3);
    ASSERT_TRUE(GridWalkStart(&w, {-250, 1050}, {-50, 1050}));
    MathRect c = GridWalkGetCellRect(w);
    EXPECT_EQ(c.x0, -300.0f);
    EXPECT_EQ(c.x1, -200.0f);
    EXPECT_EQ(c.y0, 1000.0f);
    EXPECT_EQ(c.y1, 1100.0f);
    ASSERT_TRUE(GridWalkStep(&w));
    c = GridWalkGetCellRect(w);
    EXPECT_EQ(c.x0, -200.0f);
    EXPECT_EQ(w.cell[0], 1u);
    EXPECT_EQ(w.cell[1], 2u);
}

Cells WalkRay(const MathRect& rect, uint32_t nx, uint32_t ny, MathVec2 from, MathVec2 dir, const MathRect& clip,
              GridWalk* out = nullptr) {
    GridWalk w;
    GridWalkInit(&w, rect, nx, ny);
    Cells cells;
    if (GridWalkStartRay(&w, from, dir, clip)) {
        do
            cells.push_back({w.cell[0], w.cell[1]});
        while (GridWalkStep(&w) && cells.size() < 1000);
    }
    if (out)
        *out = w;
    return cells;
}

TEST(GridWalk, RayStopsAtTheFirstCellOutsideItsWindow) {
    const MathRect r = {0, 0, 400, 300};
    GridWalk w;
    // The window of clip {100, 0, 300, 300} is columns 1 and 2 of every row.
    EXPECT_EQ(WalkRay(r, 4, 3, {150, 150}, {1, 0}, {100, 0, 300, 300}, &w), (Cells{{1, 1}, {2, 1}}));
    EXPECT_EQ(w.cell[0], 3u);  // the walk holds the outside cell
    EXPECT_EQ(w.window[0], 1u);
    EXPECT_EQ(w.window[2], 3u);
    EXPECT_EQ(w.window[1], 0u);
    EXPECT_EQ(w.window[3], 3u);
    // A clip rectangle reaching past the grid is cut to it.
    EXPECT_EQ(WalkRay(r, 4, 3, {150, 150}, {0, -1}, {-50, -50, 900, 900}), (Cells{{1, 1}, {1, 2}}));
    // A start outside the window fails.
    EXPECT_TRUE(WalkRay(r, 4, 3, {50, 150}, {1, 0}, {100, 0, 300, 300}).empty());
    // A ray from outside the grid enters it.
    EXPECT_EQ(WalkRay(r, 4, 3, {-50, 250}, {1, 0}, r), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

// The length of the segment a + t (b - a), 0 <= t <= 1, inside the cell's
// open rectangle, and where it enters; in double precision.
struct Overlap {
    double length, enter;
};

Overlap SegmentInCell(const MathRect& c, double ax, double ay, double bx, double by) {
    double t0 = 0, t1 = 1;
    const double d[2] = {bx - ax, by - ay}, a[2] = {ax, ay};
    const double lo[2] = {c.x0, c.y0}, hi[2] = {c.x1, c.y1};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (a[k] < lo[k] || a[k] > hi[k])
                return {-1, 0};
            continue;
        }
        double u0 = (lo[k] - a[k]) / d[k], u1 = (hi[k] - a[k]) / d[k];
        if (u0 > u1)
            std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
    }
    if (t1 < t0)
        return {-1, 0};
    return {(t1 - t0) * std::hypot(d[0], d[1]), t0};
}

// Every cell the segment passes through for more than a hair's length,
// ordered by where it enters.
Cells Oracle(const MathRect& g, uint32_t nx, uint32_t ny, double ax, double ay, double bx, double by,
             const uint32_t window[4]) {
    std::vector<std::pair<double, std::pair<uint32_t, uint32_t>>> hits;
    const double w = (g.x1 - g.x0) / nx, h = (g.y1 - g.y0) / ny;
    for (uint32_t y = window[1]; y < window[3]; ++y)
        for (uint32_t x = window[0]; x < window[2]; ++x) {
            const MathRect c = {float(g.x0 + x * w), float(g.y1 - (y + 1) * h), float(g.x0 + (x + 1) * w),
                                float(g.y1 - y * h)};
            const Overlap o = SegmentInCell(c, ax, ay, bx, by);
            if (o.length > 0.05)
                hits.push_back({o.enter, {x, y}});
        }
    std::sort(hits.begin(), hits.end());
    Cells out;
    for (const auto& hit : hits)
        out.push_back(hit.second);
    return out;
}

// The walk's cells, without those it passes for no more than a hair (the
// oracle leaves those out; which side of a near-corner the float walk takes
// is rounding).
Cells Significant(const Cells& cells, const MathRect& g, uint32_t nx, uint32_t ny, double ax, double ay, double bx,
                  double by) {
    Cells out;
    const double w = (g.x1 - g.x0) / nx, h = (g.y1 - g.y0) / ny;
    for (const auto& [x, y] : cells) {
        const MathRect c = {float(g.x0 + x * w), float(g.y1 - (y + 1) * h), float(g.x0 + (x + 1) * w),
                            float(g.y1 - y * h)};
        const Overlap o = SegmentInCell(c, ax, ay, bx, by);
        EXPECT_GE(o.length, -1e-9) << "the walk visits a cell the segment misses: " << x << "," << y;
        if (o.length > 0.05)
            out.push_back({x, y});
    }
    return out;
}

TEST(GridWalk, AgreesWithABruteForceOracleOnRandomSegmentsAndRays) {
    std::mt19937 rng(131);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 10000; ++round) {
        const uint32_t nx = 1 + rng() % 12, ny = 1 + rng() % 12;
        const float x0 = -500 + 1000 * unit(rng), y0 = -500 + 1000 * unit(rng);
        const MathRect g = {x0, y0, x0 + 64.0f * float(nx), y0 + 48.0f * float(ny)};
        const bool ray = round % 2 == 1;
        const auto point = [&](float margin) {
            return MathVec2{g.x0 - margin + (g.x1 - g.x0 + 2 * margin) * unit(rng),
                            g.y0 - margin + (g.y1 - g.y0 + 2 * margin) * unit(rng)};
        };
        Cells walked, expected;
        if (!ray) {
            const MathVec2 a = point(200), b = point(200);
            GridWalk w;
            GridWalkInit(&w, g, nx, ny);
            const uint32_t all[4] = {0, 0, nx, ny};
            if (GridWalkStart(&w, a, b)) {
                do
                    walked.push_back({w.cell[0], w.cell[1]});
                while (GridWalkStep(&w));
            }
            expected = Oracle(g, nx, ny, a.x, a.y, b.x, b.y, all);
            walked = Significant(walked, g, nx, ny, a.x, a.y, b.x, b.y);
        } else {
            const MathVec2 a = point(-1);
            const float angle = 6.2831853f * unit(rng);
            const MathVec2 d = {std::cos(angle), std::sin(angle)};
            // A clip rectangle around the start, cut to the grid by the walk.
            const MathRect clip = {a.x - 150 * unit(rng) - 1, a.y - 150 * unit(rng) - 1, a.x + 150 * unit(rng) + 1,
                                   a.y + 150 * unit(rng) + 1};
            GridWalk w;
            walked = WalkRay(g, nx, ny, a, d, clip, &w);
            ASSERT_FALSE(walked.empty());
            // Far enough to leave any window.
            const double far = 4.0 * (g.x1 - g.x0 + g.y1 - g.y0);
            expected = Oracle(g, nx, ny, a.x, a.y, a.x + d.x * far, a.y + d.y * far, w.window);
            // The walk ends at the first cell outside the window; the ray
            // may come back into it later, which the walk does not follow.
            const Cells significant = Significant(walked, g, nx, ny, a.x, a.y, a.x + d.x * far, a.y + d.y * far);
            if (expected.size() > significant.size())
                expected.resize(significant.size());
            walked = significant;
        }
        ASSERT_EQ(walked, expected) << "round " << round;
    }
}

}  // namespace
