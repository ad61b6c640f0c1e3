// Chunk triangulation and index lists. Each leaf box of a chunk's box set
// is drawn as its two diagonal halves, or, when finer boxes beside it put
// vertices on its sides, as a fan from its centre through every vertex on
// its outline, so that no vertex of a finer neighbour lies inside a coarser
// triangle's edge. Across a chunk's edges the same holds through the edge
// profiles: after triangulation a chunk publishes, per side, the positions
// (0..32 along the edge) of its box corners there, and the neighbour's
// index list takes them in. A profile that changes (grows or withdraws
// points) has the neighbour's index list rebuilt through the send list.
//
// The decimation task runs this in three phases: triangulate the chunks of
// its list, send the changed profiles, build the index lists. Game thread
// only; the scratch buffers are shared by all terrains.
#pragma once

#include "Engine/Map/Terrain/TrnChunk.h"

#include <cstdint>
#include <vector>

// The index list of a full-detail chunk: 32 x 32 cells, two triangles each.
constexpr uint32_t TRN_MAX_INDICES = 6144;

struct TrnSend {
    uint32_t x, y, direction;
};

// Rebuilds the chunk's leaf list and edge profiles; appends a send for every
// side whose profile changed and whose neighbour is built.
void TrnChunkTriangulate(TrnChunkMgr* mgr, TrnChunk* chunk, std::vector<TrnSend>* sendList);
// The profile the chunk publishes on a side: the positions of its leaf box
// corners along that edge, ascending.
void TrnChunkEdgeProfile(const TrnChunk& chunk, uint32_t direction, std::vector<uint32_t>* positions);
// Builds the chunk's pending index list from its leaves and its built
// neighbours' profiles.
void TrnChunkBuildIndices(TrnChunk* chunk);
// The triangles the chunk's leaves and neighbours give, as grid points
// (col, row) three a triangle, in emission order. For tests and queries.
void TrnChunkTriangles(const TrnChunk& chunk, std::vector<TrnCoord>* corners);

// The drawn triangles of the chunk leaf by leaf, as the index list has them:
// wantBox (null: every leaf) says whether a leaf box is of interest, visit
// receives each triangle of those leaves as grid points (col, row).
struct TrnLeafVisitor {
    void* user = nullptr;
    bool (*wantBox)(void* user, uint32_t box) = nullptr;
    void (*visit)(void* user, uint32_t box, TrnCoord a, TrnCoord b, TrnCoord c) = nullptr;
};
void TrnChunkVisitTriangles(const TrnChunk& chunk, const TrnLeafVisitor& visitor);
