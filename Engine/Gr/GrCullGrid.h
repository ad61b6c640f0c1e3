// Which cells of a horizontal grid the current camera can see: the footprint
// of the view frustum on the x-y plane, bounded by at most five lines taken
// from the frustum's silhouette edges seen from above, as an overall cell
// rectangle and, row by row, the range of cells inside it. The map asks for
// it before it draws its ground.
//
// Game thread only (it reads the current camera snapshot).
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

struct GrCullRange {
    int32_t min;
    int32_t max;  // exclusive
};

// gridStep: cell size in world units (both > 0). rows: the row range the
// caller wants; rowData (one {x0, x1} a row of it, x1 exclusive) and bounds
// {minX, minY, maxX, maxY} may each be null (rowData only for an empty range).
void GrCullGrid(MathVec2 gridStep, GrCullRange rows, GrCullRange* rowData, MathRectI* bounds);
