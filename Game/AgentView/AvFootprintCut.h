// How a footprint follows the ground: the terrain is a grid of 96-unit
// cells, each split into two triangles along its diagonal (the lines x + y
// = 96 k), so a footprint's quad is cut along every grid line in x and y
// and every diagonal it crosses into convex pieces that each lie on one
// terrain triangle; each piece is then made a fan of triangles. The
// texture coordinates go with the corners through every cut.
//
// Pure geometry; no state.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <vector>

constexpr float AV_FOOTPRINT_TERRAIN_CELL = 96.0f;
// A polygon reaching over more cells than this is refused (a footprint
// spans a few units; a larger one is a bad scale or position).
constexpr float AV_FOOTPRINT_MAX_CELLS = 8.0f;

struct AvFootprintCorner {
    MathVec2 p;
    MathVec2 uv;
};
using AvFootprintPiece = std::vector<AvFootprintCorner>;  // convex, corners in order

// Cuts a convex polygon into the pieces over single terrain triangles,
// appended to pieces; false (nothing appended) when its corners are not
// finite or it reaches over too many cells.
bool AvFootprintCut(const AvFootprintPiece& polygon, std::vector<AvFootprintPiece>* pieces);

// The fan of a piece: corner 0 with each following pair, as index triples
// offset by first.
void AvFootprintFan(uint32_t corners, uint16_t first, std::vector<uint16_t>* indices);
