// The grid walk: follows a 2-D segment or ray through a uniform grid of
// cells laid over a rectangle and visits every cell it crosses, in order.
// Rows count from the rectangle's top edge (largest y) down. The terrain's
// ray queries walk its chunks and then each chunk's cells with it; the path
// data walks its obstacle grid.
//
// At a cell corner the vertical crossing is taken first: the walk enters the
// vertically adjacent cell and then the diagonal one at distance 0.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

struct GridWalkEdge {
    MathVec2 p, d;
};

struct GridWalk {
    uint32_t windowed = 0;  // a ray's walk is bounded by the window
    uint32_t window[4] = {};  // cell range {x0, y0, x1, y1}, upper bounds exclusive
    float remaining = 0;
    uint32_t cells[2] = {};
    MathRect rect = {};
    MathVec2 position = {};
    MathVec2 direction = {};
    uint32_t cell[2] = {};  // column, row
    GridWalkEdge edges[4] = {};  // top, bottom, left, right of the current cell
    float cellSize[2] = {};
};

void GridWalkInit(GridWalk* walk, const MathRect& rect, uint32_t cellsX, uint32_t cellsY);
// Starts a walk from one point to another; false when the segment never
// enters the grid.
bool GridWalkStart(GridWalk* walk, const MathVec2& from, const MathVec2& to);
// Starts an endless walk along direction (used as given) bounded by the
// cells that clipRect overlaps; false when it never enters them.
bool GridWalkStartRay(GridWalk* walk, const MathVec2& from, const MathVec2& direction, const MathRect& clipRect);
// Moves into the next cell the segment crosses; false when the segment ends
// in the current cell or leaves the grid (or the ray's window; the walk's
// cell then holds that outside cell).
bool GridWalkStep(GridWalk* walk);
MathRect GridWalkGetCellRect(const GridWalk& walk);
