// The grid walk over a rectangle's cells.
#include "Engine/Services/GridWalk.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves a point through a grid cell by cell, by intersecting its line with the edges of the cell
// it is in. A start function sets position, direction and reach, then Locate finds the first cell
// and builds its four edges; each GridWalkStep moves the cell, edges and position together.
// GridWalkInit must come first, since Locate divides by the cell size it stores.
enum { EDGE_TOP, EDGE_BOTTOM, EDGE_LEFT, EDGE_RIGHT };

// Does the walk's line cross the edge within its remaining length? u is
// the distance along the direction.
bool Crosses(const GridWalk& walk, const GridWalkEdge& edge, float limit, float* u) {
    float t, v;
    if (!MathIntersectLines2d(edge.p, edge.d, walk.position, walk.direction, &t, &v))
        return false;
    // An edge's d spans its whole side, so t from 0 to 1 is the side with both corners. A negative
    // v lies behind the walk.
    if (t < 0 || t > 1 || v < 0 || v > limit)
        return false;
    *u = v;
    return true;
}

void Advance(GridWalk* walk, float u) {
    walk->position = {walk->position.x + u * walk->direction.x, walk->position.y + u * walk->direction.y};
    walk->remaining -= u;
}

// Top starts at the upper left corner and bottom at the lower right one; GridWalkGetCellRect
// relies on that to rebuild the rectangle from these two.
void SetEdges(GridWalkEdge edges[4], const MathRect& r) {
    const float w = r.x1 - r.x0, h = r.y1 - r.y0;
    edges[EDGE_TOP] = {{r.x0, r.y1}, {w, 0}};
    edges[EDGE_BOTTOM] = {{r.x1, r.y0}, {-w, 0}};
    edges[EDGE_LEFT] = {{r.x0, r.y0}, {0, h}};
    edges[EDGE_RIGHT] = {{r.x1, r.y1}, {0, -h}};
}

// The cell numbers are unsigned, so a step left of column 0 or above row 0 wraps to a huge value
// and fails the upper bound.
bool InWindow(const GridWalk& walk) {
    return walk.cell[0] >= walk.window[0] && walk.cell[1] >= walk.window[1] && walk.cell[0] < walk.window[2] &&
           walk.cell[1] < walk.window[3];
}

bool Locate(GridWalk* walk) {
    const MathRect& g = walk->rect;
    MathVec2& p = walk->position;
    // The right and top borders count as outside, so a start on them has to enter through a border
    // crossing, possibly at distance 0.
    if (!(p.x >= g.x0 && p.x < g.x1 && p.y >= g.y0 && p.y < g.y1)) {
        if (walk->direction.x == 0 && walk->direction.y == 0)
            return false;
        GridWalkEdge border[4];
        SetEdges(border, g);
        const int order[4] = {EDGE_TOP, EDGE_BOTTOM, EDGE_RIGHT, EDGE_LEFT};
        // Each crossing found becomes the limit for the next test, so the nearest one remains.
        float best = walk->remaining, u;
        bool found = false;
        for (int e : order)
            if (Crosses(*walk, border[e], best, &u)) {
                best = u;
                found = true;
            }
        if (!found)
            return false;
        Advance(walk, best);
    }
    // Rounding in Advance can leave the entry point slightly off the border.
    p.x = std::clamp(p.x, g.x0, g.x1);
    p.y = std::clamp(p.y, g.y0, g.y1);
    const float w = walk->cellSize[0], h = walk->cellSize[1];
    // A point on the far border is brought back into the last cell: x = 400 in four columns of 100
    // from 0 gives 4, cut to 3.
    const uint32_t cx = std::min(uint32_t(std::max(0.0f, std::floor((p.x - g.x0) / w))), walk->cells[0] - 1);
    const uint32_t cy = std::min(uint32_t(std::max(0.0f, std::floor((g.y1 - p.y) / h))), walk->cells[1] - 1);
    walk->cell[0] = cx;
    walk->cell[1] = cy;
    if (walk->windowed && !InWindow(*walk))
        return false;
    // Rows count down from y1: in a grid {0, 0, 400, 300} of 100-unit cells, column 1, row 1 is
    // {100, 100, 200, 200}.
    const MathRect r = {g.x0 + float(cx) * w, g.y1 - float(cy + 1) * h, g.x0 + float(cx + 1) * w, g.y1 - float(cy) * h};
    SetEdges(walk->edges, r);
    return true;
}

void ShiftEdges(GridWalk* walk, float dx, float dy) {
    for (GridWalkEdge& e : walk->edges) {
        e.p.x += dx;
        e.p.y += dy;
    }
}

}  // namespace

void GridWalkInit(GridWalk* walk, const MathRect& rect, uint32_t cellsX, uint32_t cellsY) {
    *walk = GridWalk{};
    walk->rect = rect;
    // Both counts must be at least 1, as they are divisors here and Locate clamps to count - 1.
    walk->cells[0] = cellsX;
    walk->cells[1] = cellsY;
    walk->cellSize[0] = (rect.x1 - rect.x0) / float(cellsX);
    walk->cellSize[1] = (rect.y1 - rect.y0) / float(cellsY);
}

bool GridWalkStart(GridWalk* walk, const MathVec2& from, const MathVec2& to) {
    walk->windowed = 0;
    const float dx = to.x - from.x, dy = to.y - from.y;
    // A zero-length segment has no direction to normalise; it visits the cell it lies in, and the
    // first step then ends the walk.
    if (dx == 0 && dy == 0) {
        walk->direction = {0, 0};
        walk->remaining = 0;
    } else {
        const float length = std::sqrt(dx * dx + dy * dy);
        walk->direction = {dx / length, dy / length};
        walk->remaining = length;
    }
    walk->position = from;
    return Locate(walk);
}

bool GridWalkStartRay(GridWalk* walk, const MathVec2& from, const MathVec2& direction, const MathRect& clipRect) {
    const MathRect& g = walk->rect;
    const float w = walk->cellSize[0], h = walk->cellSize[1];
    // Negative values become 0 and large ones are capped before the cast, because converting a
    // float outside the integer's range is undefined.
    const auto cell = [](float v) { return v > 0 ? uint32_t(std::min(v, 65536.0f)) : 0u; };
    walk->windowed = 1;
    // Lower bounds round down and upper ones up, so partly covered cells count: clip x from 150 to
    // 250 over 100-unit columns from 0 gives 1 and 3, that is columns 1 and 2.
    walk->window[0] = cell(std::floor((std::max(g.x0, clipRect.x0) - g.x0) / w));
    walk->window[1] = cell(std::floor((g.y1 - std::min(g.y1, clipRect.y1)) / h));
    walk->window[2] = cell(std::ceil((std::min(g.x1, clipRect.x1) - g.x0) / w));
    walk->window[3] = cell(std::ceil((g.y1 - std::max(g.y0, clipRect.y0)) / h));
    walk->position = from;
    walk->direction = direction;
    // No distance ends a ray; leaving the window does.
    walk->remaining = INFINITY;
    return Locate(walk);
}

bool GridWalkStep(GridWalk* walk) {
    float u;
    const float w = walk->cellSize[0], h = walk->cellSize[1];
    bool crossed = false;
    // Only edges facing the direction are tried. After a step the position lies on the edge just
    // crossed, and testing that one again would send the walk back.
    if (walk->direction.y > 0 && Crosses(*walk, walk->edges[EDGE_TOP], walk->remaining, &u)) {
        --walk->cell[1];
        ShiftEdges(walk, 0, h);
        crossed = true;
    } else if (walk->direction.y < 0 && Crosses(*walk, walk->edges[EDGE_BOTTOM], walk->remaining, &u)) {
        ++walk->cell[1];
        ShiftEdges(walk, 0, -h);
        crossed = true;
    }
    if (!crossed) {
        if (walk->direction.x > 0 && Crosses(*walk, walk->edges[EDGE_RIGHT], walk->remaining, &u)) {
            ++walk->cell[0];
            ShiftEdges(walk, w, 0);
        } else if (walk->direction.x < 0 && Crosses(*walk, walk->edges[EDGE_LEFT], walk->remaining, &u)) {
            --walk->cell[0];
            ShiftEdges(walk, -w, 0);
        } else {
            // No facing edge lies within the remaining length, so the segment ends in this cell.
            return false;
        }
    }
    // Done after the crossing test, so the next step measures from the new position with the
    // distance that is left.
    Advance(walk, u);
    if (walk->windowed)
        return InWindow(*walk);
    return walk->cell[0] < walk->cells[0] && walk->cell[1] < walk->cells[1];
}

MathRect GridWalkGetCellRect(const GridWalk& walk) {
    const GridWalkEdge& top = walk.edges[EDGE_TOP];
    const GridWalkEdge& bottom = walk.edges[EDGE_BOTTOM];
    return {top.p.x, bottom.p.y, bottom.p.x, top.p.y};
}
