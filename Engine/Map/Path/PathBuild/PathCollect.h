// The path build's inputs besides the terrain: the start points as seed
// records of the ground map, and the outline records of the collision and
// props modules as segments, portal descriptors and isolated points.
#pragma once

#include "Engine/Map/Path/PathBuild/PathSegment.h"

#include <cstdint>
#include <vector>

// Flags of an outline record.
enum : uint32_t {
    PATH_RECORD_POINT = 1,          // an isolated point, no segment
    PATH_RECORD_END = 2,            // no segment to the next record
    PATH_RECORD_PORTAL = 4,         // the segment to the next record is a portal
    PATH_RECORD_OPEN_FIRST = 8,     // open on the first side
    PATH_RECORD_OPEN_SECOND = 16,   // open on the second side
};

// The layout the collision and props modules hand over.
struct PathOutlineRecord {
    float x, y;
    float unused;
    uint32_t map;  // low 16 bits used
    uint32_t flags;
    uint16_t pairId;
    uint16_t targetMap;
};

struct PathCollected {
    std::vector<PathSegment> segments;
    std::vector<PathPortalDesc> portals;
    std::vector<PathPointRecord> points;
};

// Start points as seed records of map 0, snapped to 4 units. False, with a
// log line, when there is none or one lies outside +-131071.
bool PathCollectStartPoints(unsigned count, const float points[], std::vector<PathPointRecord>* out);
// Appends the records' segments (degenerate ones dropped and logged),
// portal descriptors and points, in order.
void PathCollectRecords(unsigned count, const PathOutlineRecord records[], PathCollected* out);
