// The segment-splitting BSP of the trapezoid builder: keeps every segment a
// map's build has inserted, each node splitting the plane by its segment's
// line, and tells for each new segment where it meets the stored ones:
// crossings (new vertices), touches of stored ends (existing vertices) and
// spans already lying on a stored segment of the same line.
#pragma once

#include "Base/Rtl/TPool.h"
#include "Engine/Map/Path/PathBuild/PathSegment.h"

#include <cstdint>
#include <vector>

namespace IPath {

struct BspNode {
    double x0, y0, x1, y1;
    double dx, dy;
    uint32_t portal;  // 1 when the segment is a portal
    BspNode* child[2];  // [0]: both ends of a new segment on the negative side, [1]: positive
};

struct RangeEntry {
    double lo, hi;
};

}  // namespace IPath

// A point along the inserted segment: t = 0 its start, t = 1 its end.
struct PathBspParam {
    double t;
    uint32_t isNew;  // 1: the point is not a stored segment's end
};

struct PathBsp {
    explicit PathBsp(uint16_t mapIndex) : map(mapIndex) {}

    uint16_t map;
    uint32_t insertCount = 0;
    uint32_t nodeCount = 0;
    IPath::BspNode* root = nullptr;
    TPool<IPath::BspNode> nodePool{"IPath::BspNode"};
    // Scratch reused between insertions.
    std::vector<IPath::BspNode**> slots;       // empty child slots the walk reached
    std::vector<IPath::RangeEntry> ranges;     // covered spans of the new segment, sorted by lo, disjoint
    std::vector<IPath::BspNode*> stack;
    std::vector<PathBspParam> params;
};

PathBsp* PathBspCreate(uint16_t mapIndex);
void PathBspFree(PathBsp* bsp);

// Fills params (ascending t; empty when the segment lies wholly on stored
// segments) and the stored part of the segment (from the first to the last
// parameter), and stores that part. False, with nothing stored, for a
// segment of no length, when no parameter survives, or when storing would
// pass the node budget: copies of a segment fill every empty slot its walk
// reaches, and segments on one line reach every slot of each other, so
// hostile outlines could double the tree with each insertion.

bool PathBspInsert(PathBsp* bsp, const PathSegment& segment, PathSegment* stored, std::vector<PathBspParam>* params);

// The most nodes a BSP may hold after that many insertions.
uint32_t PathBspNodeBudget(uint32_t insertCount);

// Adds [lo, hi] to the sorted, disjoint ranges; touching ranges merge.
void PathBspRangeAdd(std::vector<IPath::RangeEntry>* ranges, double lo, double hi);
