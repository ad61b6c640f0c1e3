// Circular obstacles: whether a point stands inside one, and when a moving
// circle first touches one, walking only the grid cells along the move.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"

#include "Base/Rtl/Log.h"
#include "Engine/Services/GridWalk.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

// The part of the segment from + t d, t in [0, 1], inside the rectangle.
bool ClipToRect(const MathRect& r, MathVec2 from, MathVec2 d, float* t0, float* t1) {
    // Each side of the rectangle becomes a limit p t <= q. With from.x 0, d.x 10 and x from 2 to
    // 6, the first two pairs give t = -2 / -10 = 0.2 and 6 / 10 = 0.6, so 0.2 to 0.6 stays.
    float lo = 0, hi = 1;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {from.x - r.x0, r.x1 - from.x, from.y - r.y0, r.y1 - from.y};
    for (unsigned i = 0; i < 4; ++i) {
        // A move parallel to this side has no t to solve for and would divide by zero; it is
        // either within the side's limit for its whole length or outside it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const float t = q[i] / p[i];
        // A negative p means the segment is entering across this side, so t raises the start; a
        // positive p means it is leaving, so t lowers the end.
        if (p[i] < 0)
            lo = std::max(lo, t);
        else
            hi = std::min(hi, t);
    }
    *t0 = lo;
    *t1 = hi;
    // Equal ends still count, so a segment that only touches a corner or an edge passes as a
    // single point.
    return lo <= hi;
}

// The grid hangs from the map's top left corner, with row 0 at the highest y. The sizes are
// rounded up when built: a map 2.5 cells high has 3 rows, and this rectangle reaches half a cell
// below it.
MathRect GridRect(const PathObstacleSet& set, const MathRect& mapRect) {
    return MathRect{mapRect.x0, mapRect.y1 - float(set.rows) * PATH_OBSTACLE_CELL,
                    mapRect.x0 + float(set.columns) * PATH_OBSTACLE_CELL, mapRect.y1};
}

}  // namespace

bool PathObstacleContains(const PathState* path, const MathRect& mapRect, MathVec2 p) {
    const PathObstacleSet& set = path->staticData->obstacles;
    // Written as a negated conjunction so that a NaN coordinate, which fails every comparison, is
    // turned away too. Points exactly on the map's border count as outside.
    if (!(mapRect.x0 < p.x && p.x < mapRect.x1 && mapRect.y0 < p.y && p.y < mapRect.y1))
        return false;
    // Rows are counted downwards from y1, the same way PathObstacleBuild files the circles; the
    // two must agree or the wrong cell is searched.
    const float column = std::floor((p.x - mapRect.x0) / PATH_OBSTACLE_CELL);
    const float row = std::floor((mapRect.y1 - p.y) / PATH_OBSTACLE_CELL);
    // Tested while still floats, since converting an out-of-range float to an integer is undefined
    // and the index would leave the cell array.
    if (!(column >= 0 && column < float(set.columns) && row >= 0 && row < float(set.rows)))
        return false;
    const PathObstacleCell& cell = set.cells[size_t(row) * set.columns + size_t(column)];
    for (uint32_t i = 0; i < cell.count; ++i) {
        const PathObstacle& o = cell.first[i];
        // Compares squares to spare the root. The test is strict, so a point exactly on the circle
        // is outside.
        if (o.radius * o.radius > (p.x - o.x) * (p.x - o.x) + (p.y - o.y) * (p.y - o.y))
            return true;
    }
    return false;
}

// Returns the t at which the moving circle's centre, at start + v t, first comes within both radii
// of an obstacle's centre; 0 when they overlap already and infinity when nothing is met, with the
// centre left infinite.
float PathRaycastObstacles(const PathState* path, const MathRect& mapRect, MathVec2 start, MathVec2 v, float radius,
                           const MathRect& window, MathVec2* obstacleCenter, float* obstacleRadius) {
    ASSERTMSG(obstacleCenter, "obstacleCenter");
    ASSERTMSG(obstacleRadius, "obstacleRadius");
    *obstacleCenter = MathVec2{INF, INF};
    *obstacleRadius = 0;
    const PathObstacleSet& set = path->staticData->obstacles;
    // A zero move would make v2 zero and the root below a division by zero.
    if ((v.x == 0 && v.y == 0) || !set.columns || !set.rows)
        return INF;
    float t0, t1;
    if (!ClipToRect(window, start, v, &t0, &t1))
        return INF;
    GridWalk walk;
    GridWalkInit(&walk, GridRect(set, mapRect), set.columns, set.rows);
    if (!GridWalkStart(&walk, MathVec2{start.x + v.x * t0, start.y + v.y * t0},
                       MathVec2{start.x + v.x * t1, start.y + v.y * t1}))
        return INF;
    const float v2 = v.x * v.x + v.y * v.y;
    float best = INF;
    do {
        if (walk.cell[0] >= set.columns || walk.cell[1] >= set.rows)
            break;
        const PathObstacleCell& cell = set.cells[size_t(walk.cell[1]) * set.columns + walk.cell[0]];
        for (uint32_t i = 0; i < cell.count; ++i) {
            const PathObstacle& o = cell.first[i];
            const float dx = start.x - o.x, dy = start.y - o.y;
            // Half the rate at which the squared distance changes at t = 0. Zero or more means the
            // gap is not closing, so a circle already overlapping an obstacle can still move out
            // of it.
            const float b = dx * v.x + dy * v.y;
            if (b >= 0)
                continue;  // not moving toward it
            // Growing the obstacle by the mover's radius reduces the mover to a point.
            const float s = o.radius + radius;
            const float d2 = dx * dx + dy * dy;
            if (d2 < s * s) {
                *obstacleCenter = MathVec2{o.x, o.y};
                *obstacleRadius = o.radius;
                return 0;
            }
            const float c = d2 - s * s;
            // Solves v2 t^2 + 2 b t + c = 0 for the smaller root. From (0, 0) with v (10, 0) and
            // radius 2 towards radius 3 at (50, 0): b = -500, c = 2475, disc = 2500, t = (500 -
            // 50) / 100 = 4.5. A grazing touch has disc 0 and is no hit.
            const float disc = b * b - v2 * c;
            if (disc > 0) {
                const float t = (-b - std::sqrt(disc)) / v2;
                if (t >= 0 && t < best) {
                    best = t;
                    *obstacleCenter = MathVec2{o.x, o.y};
                    *obstacleRadius = o.radius;
                }
            }
        }
        if (best < INF)
            return best;  // a hit in a nearer cell wins
    } while (GridWalkStep(&walk));
    return best;
}

void PathObstacleBuild(const MathRect& mapRect, unsigned count, const PathObstacle placements[],
                       PathObstacleSet* out) {
    PathObstacleSet& set = *out;
    set.columns = MathCeilToUnsigned((mapRect.x1 - mapRect.x0) / PATH_OBSTACLE_CELL);
    set.rows = MathCeilToUnsigned((mapRect.y1 - mapRect.y0) / PATH_OBSTACLE_CELL);
    // Circles are gathered per cell first and flattened later, because each cell needs its entries
    // to lie side by side in one array.
    std::vector<std::vector<PathObstacle>> lists(size_t(set.columns) * set.rows);
    for (unsigned i = 0; i < count; ++i) {
        const PathObstacle& o = placements[i];
        // A NaN or infinite value would reach the cell arithmetic below, so the placement is
        // logged and dropped. A zero radius is dropped silently by the next test, as it can
        // contain no point.
        if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.radius) || o.radius < 0) {
            LogWrite(2, "Path: placement %u skipped (centre (%g, %g), radius %g)", i, double(o.x), double(o.y),
                     double(o.radius));
            continue;
        }
        if (o.radius == 0)
            continue;
        // The box is wider than the circle by the margin, so cells near the circle list it as
        // well.
        const float m = o.radius + PATH_OBSTACLE_MARGIN;
        const MathRect r{std::max(o.x - m, mapRect.x0), std::max(o.y - m, mapRect.y0), std::min(o.x + m, mapRect.x1),
                         std::min(o.y + m, mapRect.y1)};
        // A circle wholly off the map leaves a box whose low edge, once clamped, passes its high
        // edge.
        if (MathRectIsEmpty(r))
            continue;
        // The box's top gives the first row because rows run downwards. The end row and column are
        // exclusive: a box reaching 2.0 cells down covers rows 0 and 1.
        const unsigned row0 = MathFloorToUnsigned((mapRect.y1 - r.y1) / PATH_OBSTACLE_CELL);
        const unsigned row1 = std::min(set.rows, MathCeilToUnsigned((mapRect.y1 - r.y0) / PATH_OBSTACLE_CELL));
        const unsigned col0 = MathFloorToUnsigned((r.x0 - mapRect.x0) / PATH_OBSTACLE_CELL);
        const unsigned col1 = std::min(set.columns, MathCeilToUnsigned((r.x1 - mapRect.x0) / PATH_OBSTACLE_CELL));
        for (unsigned row = row0; row < row1; ++row)
            for (unsigned col = col0; col < col1; ++col)
                lists[size_t(row) * set.columns + col].push_back(o);
    }
    set.obstacles.clear();
    for (const auto& list : lists)
        set.obstacles.insert(set.obstacles.end(), list.begin(), list.end());
    // Cells are filled only after the circle array has its final size, since they point into it
    // and further growth could move it. A circle listed in several cells is stored once for each.
    set.cells.assign(lists.size(), PathObstacleCell{});
    size_t at = 0;
    for (size_t i = 0; i < lists.size(); ++i) {
        set.cells[i].count = uint32_t(lists[i].size());
        set.cells[i].first = lists[i].empty() ? nullptr : &set.obstacles[at];
        at += lists[i].size();
    }
}
