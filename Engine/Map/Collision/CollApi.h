// The map's blocking outlines ("Collision" chunk, kind 14), as polygons. The
// client needs them only while bloating a map, where the path bloat turns
// them into path-builder input; a loaded map keeps an empty object.
//
// Payload (stripped; the bloat copies it): u32 magic 0xFA9A8550, u8 version
// 0, u16 polygon count, u16 total point count, then per polygon u8 point
// count and that many points {i32 x, i32 y, u8 flags}.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

struct CollPoint {
    float x, y;
    uint32_t flags;  // bits 0 and 1 mark special points
};

struct CollPolygon {
    uint32_t index;
    uint32_t count;
    uint32_t first;  // index of its first point
    uint32_t one;    // always 1
};

struct MapCollision {
    TArray<CollPolygon> polygons{64};
    TArray<CollPoint> points{21};
};

// Path-builder input: a vertex record per point and the pairs of points
// around flagged ones.
struct CollPathVertex {
    uint32_t x, y;  // the f32 values' bits
    uint32_t zero1, zero2;
    uint32_t flags;  // 2: a polygon's last point; +0xC point flag 0; +0x14 point flag 1
    uint16_t id;     // flagged points from 0x8000 up, 0 for others
    uint16_t zero3;
};
static_assert(sizeof(CollPathVertex) == 24);

struct CollPathPair {
    float x, y;
};

// Flagged points are numbered from 0x8000 in 16 bits: at most this many.
constexpr uint32_t COLL_MAX_FLAGGED = 0x8000;

MapCollision* CollCreate();
// parse false: an empty object (what a loaded map keeps). parse true: the
// payload read, or null when it is malformed or holds more flagged points
// than path-builder ids can number.
MapCollision* CollLoad(uint32_t bytes, const uint8_t data[], bool parse);
void CollFree(MapCollision* collision);
// Appends the path-builder input of a collision object (nothing for null).
void CollBuildPathInput(const MapCollision* collision, TArray<CollPathVertex>* vertices, TArray<CollPathPair>* pairs);
