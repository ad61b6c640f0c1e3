// The fixed subdivision of every terrain chunk, numbered once for all chunks:
// a quadtree of square boxes (box 0 the chunk, boxes 341..1364 single cells;
// the children of box b are 4b + 1 top-left, 4b + 2 top-right, 4b + 3
// bottom-left, 4b + 4 bottom-right) and a tree of right isosceles triangles
// (the children of triangle t are 2t + 2 and 2t + 3; level 10 holds the
// halves of the 1024 cells). A triangle is {apex, end0, end1}: the apex is
// the right-angle vertex, end0-end1 the hypotenuse. Vertex (x, y), x and y
// in 0..32, has row 0 on the chunk's top edge.
//
// The tables are built once, on first use, and never written afterwards, so
// any thread reads them without a lock. The level-of-detail, geometry and
// query code of the terrain index per-chunk bit sets by these numbers.
#pragma once

#include "Engine/Map/Terrain/TrnConst.h"

#include <cstdint>

struct TrnCoord {
    uint32_t x, y;
};

struct TrnTables {
    uint32_t s_triVerts[TRN_TRIANGLES][3];  // apex, end0, end1
    TrnCoord s_vertCoord[CHUNK_VERTS];
    uint32_t s_vertIndex[CHUNK_VERTS];        // by y * 33 + x
    uint32_t s_triNeighbor[TRN_TRIANGLES];    // shares the hypotenuse, across the chunk edge on the border
    uint8_t s_triBorder[TRN_TRIANGLES];       // a whole side on the chunk border
    uint8_t s_triOrient[TRN_TRIANGLES];       // shape code 0..7
    uint32_t s_triSize[TRN_TRIANGLES];        // side of the triangle's square
    TrnCoord s_triBoxOrigin[TRN_TRIANGLES];   // top-left of the triangle's square
    uint32_t s_boxSize[TRN_BOXES];
    TrnCoord s_boxOrigin[TRN_BOXES];
    uint32_t s_boxNeighbor[DIRECTIONS][TRN_BOXES];  // same size, one box on, modulo the chunk
    uint32_t s_boxBorder[DIRECTIONS][TRN_BOXES];
    uint32_t s_boxBorderMask[TRN_BOXES];  // bit d: touches the border on side d
    uint32_t s_boxTriBit[TRN_BOXES];      // 4 x Morton index of the origin
    uint32_t s_boxTris[TRN_BOXES][2];     // the triangle along the left side, then the right one
    uint32_t s_boxCurveNext[TRN_BOXES];   // next box of the same size on its closed curve
    uint8_t s_boxCurveEntry[TRN_BOXES];   // child the curve enters first (0 TL, 1 TR, 2 BL)
};

// The tables, built on the first call.
const TrnTables& TrnTab();

// The level (0..10) of a triangle.
uint32_t TrnTriLevel(uint32_t tri);

// Is the point at offset (h, l) from the square origin of a triangle with
// the shape code and square side m inside it (edges included)?
bool TrnTriContains(uint32_t orient, float h, float l, float m);
