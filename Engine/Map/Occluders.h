// The map's occlusion quads ("Occluders" chunk, kind 21): large invisible
// quadrilaterals inside walls and hills. Each frame the map picks those
// whose centroid lies within 20,000 units of the camera and hands their
// corners to the renderer, which culls what lies behind them. A ball tree
// over the centroids, built on the first query after a change, keeps the
// search below linear.
//
// Payload (stage 2): u32 "BCUF" (0x46554342), u32 version 1, sub-chunk tag
// 0: u16 count, records {u8 point count (4), u32 value, points {f32 x, y,
// z}}; sub-chunk tag 255. A record that is not a quad is refused: the
// renderer reads four corners per occluder.
#pragma once

#include "Engine/Gr/GrTypes.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t OCCLUDERS_MAGIC = 0x46554342;
constexpr uint32_t OCCLUDERS_VERSION = 1;
constexpr uint32_t OCCLUDER_POINTS = 4;
constexpr float OCCLUDERS_NEAR = 20000.0f;

struct Occluder {
    uint32_t value;
    MathVec3 points[OCCLUDER_POINTS];
    MathVec3 centroid;
};

struct OccluderNode {
    int32_t a = -1, b = -1;  // occluder indices, -1 for empty
    float radiusA = 0, radiusB = 0;
    int32_t left = -1, right = -1;  // node indices
};

struct MapOccluders {
    std::vector<Occluder> occluders;
    std::vector<OccluderNode> tree;  // node 0 the root
    bool treeDirty = true;
    TArray<uint32_t> found{64};
};

MapOccluders* OccludersCreate();
// Null when the payload is malformed (nothing is logged here; the map
// reports the chunk as corrupt).
MapOccluders* OccludersLoad(uint32_t bytes, const uint8_t data[]);
void OccludersDestroy(MapOccluders* set);
// Appends the corners (four each) of the occluders whose centroid lies
// within OCCLUDERS_NEAR of the point, in the order found; answers how many.
uint32_t OccludersGatherNear(MapOccluders* set, const MathVec3& point, TArray<MathVec3>* corners);
// The indices of the occluders within radius of the point (tree order).
void OccludersQuery(MapOccluders* set, const MathVec3& point, float radius, TArray<uint32_t>* out);
