// Brute-force checks of written path maps (see PathOracleTestUtil.h).
#include "Engine/Map/Path/PathOracleTestUtil.h"

#include "Engine/Map/Path/PathInt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <queue>
#include <tuple>
#include <vector>

namespace {

// Stands for no path, no wall and no hit in the results below.
constexpr double INF_D = std::numeric_limits<double>::infinity();

// The left and right x of a trapezoid at height y, interpolated down from the high edge. With y
// from 10 to 0 and a left side from 2 to 6, y = 2.5 gives f = 0.75 and x = 5. The height must not
// be zero.
std::pair<double, double> XAt(const PathTrapezoid& t, double y) {
    const double f = (double(t.yHigh) - y) / (double(t.yHigh) - t.yLow);
    return {t.xHighLeft + f * (double(t.xLowLeft) - t.xHighLeft), t.xHighRight + f * (double(t.xLowRight) - t.xHighRight)};
}

// Twice the signed area of triangle a, b, c: positive when c lies left of the line from a to b,
// zero when it lies on it. Its size is the length of ab times c's distance from that line.
double Cross(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Projects the point onto the segment and clamps to its ends. A segment of no length is treated as
// the point a.
double SegmentDistSq(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
    const double cx = ax + t * dx - px, cy = ay + t * dy - py;
    return cx * cx + cy * cy;
}

}  // namespace

double PathExpectMapInvariants(PathState* path, uint32_t map) {
    const PathMap& m = path->staticData->map[map];
    double area = 0;
    for (uint32_t i = 0; i < m.trapezoidCount; ++i) {
        const PathTrapezoid& t = m.trapezoids[i];
        area += 0.5 * ((double(t.xHighRight) - t.xHighLeft) + (double(t.xLowRight) - t.xLowLeft)) *
                (double(t.yHigh) - t.yLow);
        // A link may be null, but one that is set must be answered by either of the neighbour's
        // two opposite links.
        for (const PathTrapezoid* a : {t.highLeft, t.highRight})
            EXPECT_TRUE(!a || a->lowLeft == &t || a->lowRight == &t) << "trapezoid " << i << " above";
        for (const PathTrapezoid* b : {t.lowLeft, t.lowRight})
            EXPECT_TRUE(!b || b->highLeft == &t || b->highRight == &t) << "trapezoid " << i << " below";
        // Slivers are left out: in float precision their centroid may fall on an edge and locate
        // to a neighbour. The mean of the four x values is the middle of the trapezoid at half
        // height.
        if (t.yHigh - t.yLow > 0.01f && t.xHighRight + t.xLowRight - t.xHighLeft - t.xLowLeft > 0.02f) {
            const float cx = (t.xHighLeft + t.xHighRight + t.xLowLeft + t.xLowRight) / 4, cy = (t.yHigh + t.yLow) / 2;
            EXPECT_EQ(FindTrapezoid(path, cx, cy, map), &t) << "the centroid of trapezoid " << i;
        }
    }
    // Disjoint: trapezoids sorted by their low edge, each compared with
    // those that start below its top.
    std::vector<uint32_t> order(m.trapezoidCount);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return m.trapezoids[a].yLow < m.trapezoids[b].yLow; });
    for (size_t a = 0; a < order.size(); ++a) {
        const PathTrapezoid& t = m.trapezoids[order[a]];
        // Sorting by low edge lets this loop stop at the first trapezoid that starts at or above
        // t's top, since the later ones start no lower.
        for (size_t b = a + 1; b < order.size() && m.trapezoids[order[b]].yLow < t.yHigh; ++b) {
            const PathTrapezoid& u = m.trapezoids[order[b]];
            const double lo = std::max(t.yLow, u.yLow), hi = std::min(t.yHigh, u.yHigh);
            // Pairs sharing hardly any height are neighbours across an edge. Skipping them also
            // keeps trapezoids of zero height out of XAt, where they would divide by zero.
            if (hi - lo <= 1e-3)
                continue;
            for (const double y : {lo + 1e-3, (lo + hi) / 2, hi - 1e-3}) {
                const auto [tl, tr] = XAt(t, y);
                const auto [ul, ur] = XAt(u, y);
                // The shared width at this height; it is negative when there is a gap, and up to
                // 0.01 is put down to rounding.
                EXPECT_LE(std::min(tr, ur) - std::max(tl, ul), 1e-2)
                    << "trapezoids " << order[a] << " and " << order[b] << " overlap at y " << y;
            }
        }
    }
    return area;
}

// Keeps the path pointer for Inside, so the path must outlive the oracle.
PathWallOracle::PathWallOracle(PathState* path) : m_path(path) {
    for (const PathDebugWall& w : PathDebugWalls(path)) {
        m_walls.push_back(Wall{w.x0, w.y0, w.x1, w.y1});
        m_corners.emplace_back(w.x0, w.y0);
        m_corners.emplace_back(w.x1, w.y1);
    }
    // Walls that meet share an end, and each point should be a single node in the search of
    // Shortest.
    std::sort(m_corners.begin(), m_corners.end());
    m_corners.erase(std::unique(m_corners.begin(), m_corners.end()), m_corners.end());
}

bool PathWallOracle::Inside(double x, double y) const {
    if (FindTrapezoid(m_path, float(x), float(y), 0))
        return true;
    // The distance to each trapezoid's edges in double precision: the
    // tolerant location's own distance takes the projection through the
    // fast reciprocal, which on an edge thousands of units long misplaces
    // a point lying on it by a fraction of a unit.
    const PathMap& m = m_path->staticData->map[0];
    // Reached only when the graph finds no trapezoid. The limit is a squared distance: 1e-4 is
    // 0.01 units.
    for (uint32_t i = 0; i < m.trapezoidCount; ++i) {
        const PathTrapezoid& t = m.trapezoids[i];
        for (const auto& e : PathTrapezoidEdges(t))
            if (SegmentDistSq(x, y, e[0], e[1], e[2], e[3]) <= 1e-4)
                return true;
    }
    return false;
}

bool PathWallOracle::Walkable(double ax, double ay, double bx, double by) const {
    // Without a wall crossed outright, the segment can leave the ground only
    // where it touches a wall's end (passing through two corners of a thick
    // wall, say); between two such touches it lies wholly inside or wholly
    // outside, which the middle of each piece tells.
    const double length = std::hypot(bx - ax, by - ay);
    // These fixed cuts split even a segment that touches nothing into four pieces, so at least
    // four places along it are tested.
    std::vector<double> touches = {0.25, 0.5, 0.75};
    for (const Wall& w : m_walls) {
        const double d1 = Cross(w.x0, w.y0, w.x1, w.y1, ax, ay), d2 = Cross(w.x0, w.y0, w.x1, w.y1, bx, by);
        const double d3 = Cross(ax, ay, bx, by, w.x0, w.y0), d4 = Cross(ax, ay, bx, by, w.x1, w.y1);
        // Cross products grow with both lengths, so the tolerance does as well. A wall counts as
        // crossed only if each segment has its ends clearly on opposite sides of the other; mere
        // touching is left to the pieces below.
        const double scale = std::hypot(w.x1 - w.x0, w.y1 - w.y0) * length * 1e-9;
        if (((d1 > scale && d2 < -scale) || (d1 < -scale && d2 > scale)) &&
            ((d3 > scale && d4 < -scale) || (d3 < -scale && d4 > scale)))
            return false;
        // A zero length has no direction to project on. The pieces below then all test the same
        // point, so the answer is whether that point is inside.
        if (length == 0)
            continue;
        for (const auto& [ex, ey, d] : {std::tuple{w.x0, w.y0, d3}, std::tuple{w.x1, w.y1, d4}}) {
            const double t = ((ex - ax) * (bx - ax) + (ey - ay) * (by - ay)) / (length * length);
            // d divided by the length is the distance from the line, so this takes wall ends
            // within 1e-6 of it and strictly between a and b.
            if (std::fabs(d) <= length * 1e-6 && t > 0 && t < 1)
                touches.push_back(t);
        }
    }
    touches.push_back(0);
    touches.push_back(1);
    std::sort(touches.begin(), touches.end());
    for (size_t i = 0; i + 1 < touches.size(); ++i) {
        const double f = (touches[i] + touches[i + 1]) / 2;
        // Several walls ending at one point give the same t repeatedly; the empty pieces between
        // them are skipped.
        if (touches[i + 1] - touches[i] > 1e-9 && !Inside(ax + f * (bx - ax), ay + f * (by - ay)))
            return false;
    }
    return true;
}

double PathWallOracle::Shortest(double ax, double ay, double bx, double by) const {
    // When the straight line is blocked, a shortest path among straight walls bends only at their
    // ends, so these are the only nodes needed.
    if (Walkable(ax, ay, bx, by))
        return std::hypot(bx - ax, by - ay);
    // Dijkstra from a over the corners, each edge tested when first needed.
    const size_t n = m_corners.size();
    std::vector<double> dist(n, INF_D);
    std::vector<bool> done(n, false);
    using Item = std::pair<double, size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    for (size_t i = 0; i < n; ++i)
        if (Walkable(ax, ay, m_corners[i].first, m_corners[i].second)) {
            dist[i] = std::hypot(m_corners[i].first - ax, m_corners[i].second - ay);
            open.push({dist[i], i});
        }
    double best = INF_D;
    while (!open.empty()) {
        const auto [d, i] = open.top();
        open.pop();
        // A corner is pushed again whenever its distance improves, so stale entries are dropped
        // here. Entries no nearer than the best full path cannot improve it.
        if (done[i] || d >= best)
            continue;
        done[i] = true;
        const auto [x, y] = m_corners[i];
        if (Walkable(x, y, bx, by))
            best = std::min(best, d + std::hypot(bx - x, by - y));
        for (size_t j = 0; j < n; ++j) {
            if (done[j])
                continue;
            const double nd = d + std::hypot(m_corners[j].first - x, m_corners[j].second - y);
            // The cheap comparisons come first because Walkable goes through every wall.
            if (nd < dist[j] && nd < best && Walkable(x, y, m_corners[j].first, m_corners[j].second)) {
                dist[j] = nd;
                open.push({nd, j});
            }
        }
    }
    return best;
}

double PathWallOracle::Distance(double x, double y) const {
    double best = INF_D;
    // The minimum is taken over squares and rooted once. Without walls the result is infinity.
    for (const Wall& w : m_walls)
        best = std::min(best, SegmentDistSq(x, y, w.x0, w.y0, w.x1, w.y1));
    return std::sqrt(best);
}

double PathWallOracle::FirstHit(double px, double py, double dx, double dy, double from) const {
    double best = INF_D;
    for (const Wall& w : m_walls) {
        const double ex = w.x1 - w.x0, ey = w.y1 - w.y0;
        // Solves p + t d = w0 + s e. For p (0, 0), d (1, 0) and a wall from (5, -1) to (5, 3): den
        // = 4, t = 20 / 4 = 5 and s = 1 / 4. Near-parallel walls have den close to 0 and are
        // passed over.
        const double den = dx * ey - dy * ex;
        if (std::fabs(den) < 1e-12)
            continue;
        const double t = ((w.x0 - px) * ey - (w.y0 - py) * ex) / den;
        const double s = ((w.x0 - px) * dy - (w.y0 - py) * dx) / den;
        // The slack on s keeps a ray through the joint of two walls from slipping between them.
        // The strict bound on t leaves out a wall the ray starts on when from is above zero.
        if (t > from && s >= -1e-9 && s <= 1 + 1e-9)
            best = std::min(best, t);
    }
    return best;
}

// The edges run around the outline, each starting where the one before ended.
std::array<std::array<double, 4>, 4> PathTrapezoidEdges(const PathTrapezoid& t) {
    return {{{t.xHighLeft, t.yHigh, t.xHighRight, t.yHigh},
             {t.xHighRight, t.yHigh, t.xLowRight, t.yLow},
             {t.xLowRight, t.yLow, t.xLowLeft, t.yLow},
             {t.xLowLeft, t.yLow, t.xHighLeft, t.yHigh}}};
}
