// Chunk geometry: the vertex arrays a chunk is drawn from (the 1089 grid
// vertices of a decimated chunk, numbered so that coarse index lists use
// the lowest numbers, and the 4096 per-cell vertices of a high-detail
// chunk), the sample normals, the per-box error and peak fields that drive
// the level of detail and the mesh altitude, the installation of new
// geosets, materials and index lists into the chunk's model, and the
// optional chunk-border fences.
//
// The per-frame update's build and install steps call it. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Map/Terrain/TrnChunk.h"

#include <cstdint>

struct TrnTerrain;

// Position, unnormalised normal (dx, dy, -2) and the chunk texture's uv.
struct TrnVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(TrnVertex) == 32, "decimated vertex of format 0x105");
constexpr uint32_t TRN_VERTEX_FVF = 0x105;

// Position, normal, three tile uvs and the chunk uv.
struct TrnHighVertex {
    float x, y, z;
    float nx, ny, nz;
    float tile[3][2];
    float u, v;
};
static_assert(sizeof(TrnHighVertex) == 56, "high-detail vertex of format 0xF05");
constexpr uint32_t TRN_HIGH_VERTEX_FVF = 0xF05;
constexpr uint32_t TRN_HIGH_VERTICES = 4096;

// Texture inset of the chunk texture: half a texel of 1024.
constexpr float TRN_UV_FIRST = 1.0f / 2048.0f;
constexpr float TRN_UV_LAST = 2047.0f / 2048.0f;

// Height of sample (x, y) of the terrain (x <= dims.x, y <= dims.y).
float TrnSampleHeight(const TrnTerrain* terrain, int32_t x, int32_t y);
// The unnormalised normal of a sample: ((hR - hL) / 96, (hU - hD) / 96, -2),
// a neighbour outside the terrain replaced by the sample itself.
MathVec3 TrnSampleNormal(const TrnTerrain* terrain, int32_t x, int32_t y);

// Fills the updater's decimated-vertex array for a chunk; nothing when it
// already holds that chunk.
void TrnBuildVertices(TrnTerrain* terrain, TrnCoord chunk);
// A new high-detail vertex array for a chunk (the tile uvs left 0 until the
// tile atlas fills them).
std::unique_ptr<TrnHighVertex[]> TrnBuildHighDetailVertices(const TrnTerrain* terrain, TrnCoord chunk);

// The error of a box against its two triangles, 0..255.
uint8_t TrnBoxError(const TrnTerrain* terrain, TrnCoord chunk, uint32_t box);
void TrnChunkComputeErrorField(TrnTerrain* terrain, TrnChunk* chunk);
// The peaks (highest ground: the smallest z) of every box and the chunk's
// height range.
void TrnChunkComputePeakField(TrnTerrain* terrain, TrnChunk* chunk);

// Moves the chunk's pending geoset, material and index list into its model,
// making the model once a geoset and a material of the same kind wait.
void TrnChunkInstall(TrnChunk* chunk, TrnTerrain* terrain);

// The chunk's border fences when the display is on (built once), released
// when it is off.
HGrModel TrnChunkBorderModel(TrnChunk* chunk, TrnTerrain* terrain);
void TrnToggleChunkBorders(TrnTerrain* terrain);

// The stand-in texture finish: a white one-layer material lit by the vertex
// lighting, of the chunk's kind (high detail or not), as the chunk's pending
// material.
void TrnChunkGiveStandInMaterial(TrnChunk* chunk);
