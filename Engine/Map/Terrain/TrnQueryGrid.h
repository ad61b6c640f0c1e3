// Grid coordinate queries: world positions to the terrain's sample grid
// (vertex (x, y) lies at (mapRect.x0 + 96 x, mapRect.y1 - 96 y)), for the
// map's element sizes and vertex rectangles. A vertex rectangle is in vertex
// units with x1 and y1 exclusive. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include "Engine/Gr/GrTypes.h"

#include <cstdint>

struct TrnTerrain;

enum TrnElement : uint32_t {
    TRN_ELEMENT_CHUNK = 0,  // 3072 x 3072 world units
    TRN_ELEMENT_CELL = 1,   // 96 x 96
};

// The world size of a grid element; any other element is a programming error.
void TrnGetElementSize(MathVec2* size, uint32_t element);
// Every vertex of the terrain: {0, 0, dims.x + 1, dims.y + 1}.
void TrnGetVertexRectAll(MathRectI* vertexRect, const TrnTerrain* terrain);
// The vertex nearest a point less than half a cell outside the sample grid
// (halves away from zero); false, leaving vertex alone, for any other point.
bool TrnQueryVertexAt(const TrnTerrain* terrain, const MathVec2& point, int32_t vertex[2]);
// The vertices of a world rectangle whose centre is snapped to the nearest
// vertex, clipped to the map. With alignment a > 1 (a power of two) the
// rectangle grows to multiples of a and is limited to dims; with 1 it may
// reach dims + 1. origin (the snapped centre in vertex units) and size (the
// vertex count of the unclipped rectangle) may be null. False when the
// clipped rectangle is empty.
bool TrnQueryVertexRect(const TrnTerrain* terrain, const MathRect& worldRect, uint32_t alignment,
                        MathRectI* vertexRect, int32_t origin[2], int32_t size[2]);

// A new handle on the light map of the chunk holding a sample (null when it
// has none) and that chunk's texture level (0 without a chunk).
HGrTexture TrnGetChunkLightMap(const TrnTerrain* terrain, const uint32_t sample[2], uint32_t* level);
// Whether a point of the map lies in complete darkness: its chunk's light
// map has alpha 255 there, read at 64 texels a side. False off the map and
// where no light map exists.
bool TrnQueryPointDark(const TrnTerrain* terrain, const MathVec2& point);
