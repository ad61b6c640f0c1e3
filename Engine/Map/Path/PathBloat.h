// The client's path build: a stripped path chunk (start points and the
// servers' checksum) and the map's own data become the full chunk, built
// here as the servers build it, with a sync byte that says whether the
// checksum of what was built matches theirs.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathBuild/PathCollect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TrnTerrain;

struct PathBloatSource {
    uint8_t mapClass = 0;
    MathRect rect{};
    uint32_t parameters = 0;  // bit 0: slopes are ignored
    // The terrain's height samples, row by row from the top.
    uint32_t sampleColumns = 0, sampleRows = 0;
    const float* heights = nullptr;
    std::vector<PathOutlineRecord> outlines;  // collision, then props
    std::vector<uint16_t> props;              // one per path map
    std::vector<PathObstacle> placements;     // the zones' obstacles
};

// The source's height samples from a terrain, stored in `rows`. The
// terrain's rows, like the flood's grid, start at the map's top edge (y1)
// and run toward low y: sample (c, r) stands at (x0 + 96c, y1 - 96r).
void PathBloatSourceSetHeights(PathBloatSource* source, const TrnTerrain* terrain, std::vector<float>* rows);

// Appends the full chunk to out. False, with a log line, for a malformed
// stripped chunk or a map that cannot be built; a checksum that differs from
// the servers' is not a failure (sync byte 1). checksum, when given,
// receives the checksum of what was built.
bool PathBloatBuild(const PathBloatSource& source, size_t strippedLength, const uint8_t stripped[],
                    TArray<uint8_t>* out, uint32_t* checksum = nullptr);

// The stripped chunk the file servers deliver: the start points (x, y
// pairs) and the servers' checksum of the full chunk.
void PathStrippedWrite(unsigned startCount, const float startPoints[], uint32_t checksum, TArray<uint8_t>* out);
// The checksum of a full chunk as the build computes it: the CRC-32 of the
// maps sub-chunk's content XOR that of the obstacles sub-chunk's. False for
// data that is no full chunk.
bool PathChunkChecksum(size_t length, const uint8_t data[], uint32_t* checksum);
// The CRC-32s of the maps and the obstacles sub-chunks' contents, whose XOR
// is the checksum.
bool PathChunkSubChunkCrcs(size_t length, const uint8_t data[], uint32_t* mapsCrc, uint32_t* obstaclesCrc);

// The path data of a terrain on its own (no outlines, props or placements)
// flooded from the start points (x, y pairs), as a map of the class and
// parameter word builds it, loaded; null, with a log line, when it cannot
// be built. For tools and tests that have a terrain but no map.
PathState* PathBloatTerrainOnly(const TrnTerrain* terrain, const MathRect& rect, uint8_t mapClass,
                                uint32_t parameters, unsigned startCount, const float startPoints[]);
