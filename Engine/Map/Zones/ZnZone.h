// Zones: polygons on the ground that one definition populates. Each zone
// keeps a binary space partition of its edges for exact point, disc and
// segment tests, and a coarse coverage mask over 192-unit cells that spares
// population the polygon test where a chunk lies wholly inside or outside.
// The zone set owns the zones, their vertices, masks and tree nodes, and the
// spatial partition that finds zones by area. Game thread only; the tree
// walks share the set's scratch stacks and are not re-entrant.
#pragma once

#include "Engine/Map/Zones/ZnDef.h"
#include "Engine/Services/Partition.h"

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <deque>
#include <vector>

constexpr float ZONE_MASK_CELL = 192.0f;
// Zones of more vertices are skipped by the import and get neither tree nor
// mask in the bloat.
constexpr uint32_t ZONE_MAX_VERTICES = 100;

enum : uint32_t {
    ZONE_CELL_OUTSIDE = 0,
    ZONE_CELL_PARTIAL = 1,
    ZONE_CELL_INSIDE = 3,
};

// The node's line passes through (x, y) along (dx, dy); child -1 is a leaf:
// a missing front child an inside leaf, a missing back child an outside one.
struct ZnBspNode {
    float x, y, dx, dy;
    int32_t front, back;
};

// From (x, y) to (x + dx, y + dy).
struct ZnSegment {
    float x, y, dx, dy;
};

struct ZnZone {
    uint32_t maskOffset = 0;
    MathRectI cells = {};  // half-open; x1 - x0 a multiple of 4
    int32_t bspRoot = -1;
    ZnDef* def = nullptr;  // holds one reference
    PartitionEntry entry;
    uint32_t seed = 0;
    float surfaceHeight = 0;
    uint32_t vertexCount = 0;
    uint32_t firstVertex = 0;
};

struct ZnZoneSet {
    MathRect mapRect = {};
    std::vector<MathVec2> vertices;
    std::vector<uint8_t> masks;
    std::vector<ZnBspNode> nodes;
    std::vector<ZnZone*> zones;  // in creation order
    std::deque<ZnZone> pool;     // records never move
    Partition partition;
    bool hasPartition = false;
    // Bytes the computed masks may take in all: the map's own cells a few
    // times over, so a hostile payload cannot ask for gigabytes.
    uint64_t maskBudget = 0;
    std::vector<int32_t> nodeStack;
    struct Pending {
        int32_t node;
        ZnSegment segment;
    };
    std::vector<Pending> pending;
    struct TrnTerrain* terrain = nullptr;
    struct Environment* environment = nullptr;
};

// withPartition: zones objects made for use; the bloat's temporary has none.
void ZnZoneSetInit(ZnZoneSet* set, const MathRect& mapRect, bool withPartition);
// Releases every zone (dropping their definitions' references) and the
// partition.
void ZnZoneSetReleaseAll(ZnZoneSet* set, ZnDefTable* defs);
// Trims the arrays once all zones exist.
void ZnZoneSetTrim(ZnZoneSet* set);

// The cell rectangle of a computed mask for the given vertex bounds, clipped
// to the map (empty when outside).
MathRectI ZnZoneMaskCells(const MathRect& mapRect, const MathRect& bounds);

// Creates a zone of vertexCount > 2 finite vertices. computeMask: build the
// tree, then the mask and cell rectangle from the polygon (null when the
// mask budget is spent); otherwise the given offset and rectangle are kept
// (the import checks them first). def may be null; it gains a reference.
ZnZone* ZnZoneCreate(ZnZoneSet* set, ZnDef* def, uint32_t vertexCount, const MathVec2 vertices[], uint32_t seed,
                     float surfaceHeight, bool computeMask, uint32_t maskOffset, const MathRectI& cells);
// The zone's tree from its polygon; returns the root node.
int32_t ZnZoneBuildBsp(ZnZoneSet* set, uint32_t vertexCount, const MathVec2 vertices[]);
void ZnZoneAddToPartition(ZnZoneSet* set, ZnZone* zone);

bool ZnZoneContainsPoint(const ZnZoneSet* set, const ZnZone* zone, MathVec2 point);
// True when the whole disc lies inside; also false for a disc that crosses
// the line of an edge whose inside is a leaf.
bool ZnZoneContainsDisc(ZnZoneSet* set, const ZnZone* zone, MathVec2 centre, float radius);
struct ZnSegmentClass {
    bool someInside;
    bool noneOutside;
};
ZnSegmentClass ZnZoneClassifySegment(ZnZoneSet* set, const ZnZone* zone, const ZnSegment& segment);
// A zone-map chunk (96 x 2^level units square) against the zone's mask:
// ZONE_CELL_OUTSIDE, ZONE_CELL_PARTIAL or ZONE_CELL_INSIDE.
uint32_t ZnZoneClassifyChunk(const ZnZoneSet* set, const ZnZone* zone, uint32_t level, int32_t cx, int32_t cy);
// The 2-bit code of one mask cell, which must lie in the zone's rectangle.
uint32_t ZnZoneMaskCode(const ZnZoneSet* set, const ZnZone* zone, int32_t cx, int32_t cy);
