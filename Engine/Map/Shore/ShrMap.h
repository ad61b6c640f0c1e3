// The shore's grid of strip cells round the camera: one cell per map chunk
// (3072 units a side) for up to 10 x 10 chunks, five before the camera's
// chunk and four after it on each axis, cut by the map. Cells are built when
// their chunk comes into the window and released when it leaves; a chunk
// keeps its cell while the window moves. Used by ShrApi.cpp.
#pragma once

#include "Engine/Map/Shore/ShrApi.h"

// The grid of a new shore: no cells in use, the camera off the map.
void ShrMapInit(MapShore* shore);
// Closes every cell's models.
void ShrMapFree(MapShore* shore);
// The camera (clamped to the map) moves the window when its chunk changed.
void ShrMapFollow(MapShore* shore, const MathVec3& camera);
// Every cell's models at the strips' height, each submodel at its chain's
// wave phases in the two instances.
void ShrMapAnimate(MapShore* shore);
// The cell of a chunk in use, or null.
ShrCell* ShrMapCell(MapShore* shore, int32_t x, int32_t y);
