// The walkable-area flood: which terrain triangles of a map can be walked
// from its start points, and the boundary of that area as simplified loops
// of segments, handed to the trapezoid builder in a fixed shuffled order.
// Every rule here feeds the map's checksum, so loop order, first vertices
// and output order are part of the result.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Map/Path/PathBuild/PathSegment.h"

#include <cstdint>
#include <vector>

constexpr float PATH_TILE_SIZE = 96.0f;

enum : uint32_t {
    PATH_TRI_BLOCKED = 1,
    PATH_TRI_STEEP = 2,
    PATH_TRI_REACHED = 4,
    PATH_TRI_MARKED = 16,  // the cell holds an outline or start point
    PATH_TRI_NEAR = 32,    // within two cells of one
    PATH_LOOP_END = 64,    // the marker entry after each loop
};

struct PathFloodTriangle {
    float angle;  // slope, radians
    uint32_t flags;
};

// Cells of 96 units, one ring beyond the height samples on every side; row 0
// at the top (origin y), two triangles a cell (0 at the top-left corner).
struct PathFloodGrid {
    uint32_t columns = 0, rows = 0;  // samples + 2 each way
    MathVec2 origin{};               // top-left corner of cell (0, 0)
    float steep = 0, blocked = 0, step = 0;
    std::vector<PathFloodTriangle> triangles;

    uint32_t Index(uint32_t c, uint32_t r, uint32_t t) const { return r * 2 * columns + 2 * c + t; }
};

struct PathLoopPoint {
    float x, y;
    uint32_t flags;
};

// The grid of a terrain of w x h height samples (row by row, the first row at
// the top), slopes classified, outline cells and start cells marked, border
// blocked. False, with a log line, for a grid that cannot be made (fewer than
// 2 samples a side, too many cells, an odd outline point count).
bool PathFloodMakeGrid(uint8_t mapClass, uint32_t w, uint32_t h, const float heights[], MathVec2 origin,
                       bool ignoreSlope, unsigned startCount, const MathVec2 starts[], unsigned outlineCount,
                       const MathVec2 outline[], PathFloodGrid* grid);
// The triangle holding the point, clamped into the grid.
uint32_t PathFloodStartTriangle(const PathFloodGrid& grid, MathVec2 p);
// Breadth first from the triangle; reached flags stay from earlier floods.
void PathFloodFill(PathFloodGrid* grid, uint32_t start);
// The boundary of every reached triangle as simplified closed loops, each
// followed by a marker entry. False when the grid breaks the tracing rules.
bool PathFloodTrace(const PathFloodGrid& grid, std::vector<PathLoopPoint>* loops);
// One closed loop simplified in place (empty when nothing is left). grid
// answers the marked cells along chords near outlines.
bool PathFloodSimplify(const PathFloodGrid* grid, std::vector<PathLoopPoint>* loop);
// The loops' segments on map 0, each from its upper end.
bool PathFloodLoopsToSegments(const std::vector<PathLoopPoint>& loops, std::vector<PathSegment>* out);
// The fixed pseudo-random order (Park-Miller from seed 0).
void PathFloodShuffle(std::vector<PathSegment>* segments);

// All of it: for each start point in order, flood, trace and append its
// loops' segments; then the shuffle.
bool PathFlood(uint8_t mapClass, uint32_t w, uint32_t h, const float heights[], MathVec2 origin, bool ignoreSlope,
               unsigned startCount, const MathVec2 starts[], unsigned outlineCount, const MathVec2 outline[],
               std::vector<PathSegment>* out);
