// The surf strip of one chain inside one map chunk: a textured band on the
// chain's left side, opaque (the chain's alpha) at the shoreline and
// transparent at its outer edge, u running along the chain (112 texels per
// 96 units of length) and v from 0 at the shoreline to 1 outside. The shore
// grid (ShrMap.h) builds one per chain that enters a chunk.
#pragma once

#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <vector>

struct ShrVertex {
    float x, y, z;
    uint32_t color;  // ARGB
    float u, v;
};
static_assert(sizeof(ShrVertex) == 24, "a strip vertex is position, colour and one coordinate pair");

// The chain's unit normal at point `index`, to the left of its direction:
// the sum of the perpendiculars of the segments around it (one on each side
// for a loop of fewer than 8 points, else two), normalised; a zero sum
// stays zero. A loop wraps the index; an open chain's index must be below
// the count.
MathVec2 ShrChainNormal(const MathVec2 points[], uint32_t count, bool loop, uint32_t index);

// The strip of the chain's segments that start inside the rectangle
// {x0, y0, x1, y1} (lower bounds inclusive): two vertices (outer, shoreline)
// per point and two triangles per segment; a piece that leaves the
// rectangle ends with its own closing pair. Quads whose outer vertices
// crossed at a sharp bend are untwisted. False, with nothing appended, when
// no segment starts inside or the piece would pass 16-bit indices.
bool ShrBuildStripData(const float rect[4], const MathVec2 points[], uint32_t count, float zOffset, bool loop,
                       const uint32_t textureSize[2], float alpha, std::vector<ShrVertex>* vertices,
                       std::vector<uint16_t>* indices);
// The strip as a geoset; null when there is none.
HGrGeoset ShrBuildStrip(const float rect[4], const MathVec2 points[], uint32_t count, float zOffset, bool loop,
                        const uint32_t textureSize[2], float alpha);
// The strip's width for a texture height: h x 96 / 112.
float ShrStripWidth(uint32_t textureHeight);
