// Line of sight against the solid parts of a map's props: whether the
// straight segment between two points is blocked, and where. The data is a
// 2-D tree over the map, the placements of props and zone props that have
// collision solids, and the convex solids of their models; the client builds
// it when it bloats a map (StBuild.h). The game switches placements by key
// (doors), the camera and the sound module ask through the map.
//
// Sight payload (bloated; five-byte section headers): u32 0x53474854, u32 2;
// tag 0 the tree blob; tag 1 the placements (56 bytes each); tag 2 the
// models blob; tag 255. The stripped form holds the header and tag 255.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

struct MapSight;

constexpr uint32_t ST_SIGNATURE = 0x53474854;  // "THGS"
constexpr uint32_t ST_VERSION = 2;
constexpr uint32_t ST_PLACEMENT_BYTES = 56;
constexpr uint32_t ST_NODE_BYTES = 16;  // before its placement indices

// Solid flags.
enum : uint32_t {
    ST_SOLID_STATE1 = 0x1,  // blocks only while its placement's state is 1
    ST_SOLID_STATE2 = 0x2,  // blocks only while its placement's state is 2
    ST_SOLID_KIND_A = 0x4,  // solid kinds a query mask selects
    ST_SOLID_KIND_B = 0x8,
};
constexpr uint32_t ST_DEFAULT_MASK = ST_SOLID_KIND_B;
constexpr uint32_t ST_NO_KEY = 0xFFFFFFFF;

MapSight* StCreate(const MathRect& mapRect);
void StDestroy(MapSight* sight);
// The bloated payload; null, with a log line, when it is malformed: besides
// the sections, every tree node must lie inside the tree blob and be
// reached once, with both children or none at offsets above its own, every
// placement index below the placement count, and every model, solid and
// plane count inside the models blob.
MapSight* StImport(const MathRect& mapRect, uint32_t bloatDataLength, const uint8_t bloatData[]);
// Gives the placements with the key that state; other keys do nothing.
void StSetState(MapSight* sight, uint32_t key, uint32_t value);
// True when a counting solid blocks the segment; *fraction (in [0, 1]) is
// the share of the segment before the first block, 1 when clear. Mask 0
// means the default kind. radius > 0 grows every solid by it. An empty
// tree never blocks and leaves *fraction alone.
bool StQuery(MapSight* sight, const MathVec3& from, const MathVec3& to, uint32_t mask, float* fraction,
             float radius);
