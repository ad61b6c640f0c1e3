// Exploration marks: a coarse grid over the map's rectangle, one 16-bit
// cell for every 1152 x 1152 units, that learns where the player's own
// character walked. A marked cell holds 0x8000 | (y << 6) | x, the mark's
// place within its cell in 63 steps each way; a cell stays unmarked while
// a mark of it or of a neighbouring cell lies within 1152 of the place, so
// the marks keep about a cell apart. The world map reads the grid.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

constexpr float AV_EXPLORE_CELL = 1152.0f;
constexpr uint16_t AV_EXPLORE_MARKED = 0x8000;
// A map rectangle needing more columns or rows than this has no grid.
constexpr uint32_t AV_EXPLORE_MAX_SIDE = 1024;

// Sized to the map's rectangle and cleared; a rectangle that is not finite,
// empty or too large is logged and leaves no grid.
void AvExploreInit(const MathRect& mapRect);
void AvExploreShutdown();
// Marks the place; the first mark after a shut-down sizes the grid to the
// world's map rectangle (AvWorld::mapRect) when none was made.
void AvMapMarkExplored(MathVec2 pos);
// The grid's columns and rows, and its cells row by row (cell (cx, cy) at
// cy x columns + cx); null and 0 x 0 without a grid.
const uint16_t* AvGetExploreGrid(uint32_t size[2]);
