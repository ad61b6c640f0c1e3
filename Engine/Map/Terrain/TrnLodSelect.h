// Chunk detail selection: how finely each chunk is drawn. From the camera's
// position a chunk gets its texture level (0 finest .. 3) and detail mode
// (full detail near the camera), and the set of quadtree boxes its mesh must
// honour: boxes are split where the camera is near or where the ground is
// too rough for two flat triangles (the chunk's error field). The
// pre-decimation task runs the box selection for one chunk and lists it and
// the neighbours whose shared edges changed for triangulation.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Map/Terrain/TrnChunk.h"

#include <cstdint>
#include <vector>

struct TrnTerrain;

// Texture-level thresholds of the quality groups: 1536 and 3072 less a
// little, so that a camera just over the square's edge keeps level 0.
constexpr float TRN_LEVEL_THRESHOLD_LOW = 1535.69287109375f;
constexpr float TRN_LEVEL_THRESHOLD_HIGH = 3071.69287109375f;
// A box whose error byte is above this is split at any distance.
constexpr uint8_t TRN_ERROR_SPLIT = 40;
// A box may stand for its children while none is rougher by more than this.
constexpr uint32_t TRN_ERROR_MERGE = 6;

enum TrnDetailChange : uint32_t {
    TRN_DETAIL_SAME = 0,
    TRN_DETAIL_REBUILD = 1,  // the detail mode changed: geometry, boxes and texture again
    TRN_DETAIL_RETEXTURE = 2,
};

// The program-wide detail scale (at least 0.1); a terrain given is told to
// re-evaluate its chunks on its next update.
void TrnSetDetailScale(TrnTerrain* terrain, float scale);
// The stored reciprocal of the detail scale.
float TrnDetailRecip();

// The distance of a point from the view point plus a quartic term that takes
// over far away, times the detail scale / 5000.
float TrnDetailMetric(const MathVec3& viewPoint, const MathVec3& corner);

// The chunk's texture level and detail mode for the view point and texture
// quality (0..4).
TrnDetailChange TrnChunkUpdateDetail(TrnChunk* chunk, const MathVec3& viewPoint, uint32_t quality);

// Rebuilds the chunk's current box set; ORs into *neighbourMask the
// directions whose neighbours touch a box whose split state changed.
void TrnChunkSelectBoxes(TrnChunk* chunk, const MathVec3& viewPoint, uint32_t* neighbourMask, bool* changed);

// The pre-decimation of one chunk: selects its boxes and appends it (when
// changed) and the neighbours it affects to the triangulation list.
void TrnChunkPredecimate(TrnChunk* chunk, const MathVec3& viewPoint, std::vector<TrnCoord>* decimateList);
