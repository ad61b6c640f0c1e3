// Explored coverage: how the character's explored-cell bitmap becomes the
// soft-edged visibility of the world map's pictures. A cell is 32 x 32 map
// units (16 x 16 cells per map chunk); each cell's four corners take the
// mean of the four cells that share the corner, so explored areas fade out
// over one cell. The map view turns this into the coverage meshes of its
// chunks and the explicit alpha of its satellite picture's DXT3 blocks (one
// 4 x 4 block per cell).
//
// The bitmap comes from the server: any size, any bits, words that may fall
// short of the size. Cells outside it, or past its words, count as
// unexplored.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

struct GmMapExplored {
    uint32_t width = 0, height = 0;  // cells
    const uint32_t* words = nullptr;  // row-major, ceil(width / 32) words a row
    uint32_t wordCount = 0;
};

// Whether cell (x, y) is inside the bitmap and explored.
bool GmMapExploredAt(const GmMapExplored& explored, int64_t x, int64_t y);
// Bit 3 r + c for the explored cells (x - 1 + c, y - 1 + r), r, c = 0..2.
uint32_t GmMapCoverageMask(const GmMapExplored& explored, int64_t x, int64_t y);
// Corner coverages of a mask: top-left, top-right, bottom-left,
// bottom-right (top is the smaller y), each 0, 1/4, .., 1.
void GmMapCoverageCorners(uint32_t mask, float corners[4]);
// The 64-bit explicit alpha of a DXT3 block for a mask: 16 nibbles
// row-major, the first texel in the lowest nibble, each floor(15 x the
// corners interpolated at 0, 1/4, 1/2, 3/4).
uint64_t GmMapCoverageBlockAlpha(uint32_t mask);

// The coverage mesh of one chunk: 16 x 16 quads with 28-byte vertices
// {x, y, z, u, v, c, c} (view space, y negated; the chunk picture's
// coordinates; the corner's coverage twice).
constexpr uint32_t GM_MAP_CHUNK_CELLS = 16;
constexpr uint32_t GM_MAP_CELL_UNITS = 32;
constexpr uint32_t GM_MAP_CHUNK_UNITS = 512;
constexpr uint32_t GM_MAP_MESH_VERTICES = GM_MAP_CHUNK_CELLS * GM_MAP_CHUNK_CELLS * 4;
constexpr uint32_t GM_MAP_MESH_INDICES = GM_MAP_CHUNK_CELLS * GM_MAP_CHUNK_CELLS * 6;
struct GmMapCoverageVertex {
    float x, y, z, u, v, c0, c1;
};
static_assert(sizeof(GmMapCoverageVertex) == 28);
void GmMapCoverageMesh(const GmMapExplored& explored, uint32_t chunkX, uint32_t chunkY,
                       GmMapCoverageVertex vertices[GM_MAP_MESH_VERTICES], uint16_t indices[GM_MAP_MESH_INDICES]);

// Writes the alpha halves of the DXT3 blocks of a texel rectangle at
// (x0, y0) (multiples of 4) of width x height texels (multiples of 4) of the
// satellite picture: block (bx, by) takes the coverage of cell
// (x0 / 4 + bx, y0 / 4 + by). The colour halves are left as they are.
void GmMapCoverageWriteBlocks(const GmMapExplored& explored, uint32_t x0, uint32_t y0, uint32_t width,
                              uint32_t height, uint8_t* blocks);
