// The obstacle set written as the path chunk's obstacle sub-chunk: the grid's
// size, each cell's count and first index, then the circles. The record's
// fields are narrow (a u8 count a cell, u16 sizes and indices), so a set
// past them fails the write instead of being cut short.
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"

#include "Base/Rtl/Log.h"
#include "Engine/Map/Services/MsChunk.h"

#include <cstring>

namespace {

constexpr unsigned TAG_OBSTACLES = 13;

void Put16(TArray<uint8_t>* out, uint32_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    out->Add(b, 2);
}
void PutF(TArray<uint8_t>* out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    out->Add(b, 4);
}

}  // namespace

bool PathObstacleWrite(const PathObstacleSet& set, TArray<uint8_t>* out) {
    if (set.columns > 0xFFFF || set.rows > 0xFFFF || set.obstacles.size() > 0xFFFF) {
        LogWrite(2, "Path: %u x %u obstacle cells with %u entries do not fit the path data", set.columns, set.rows,
                 unsigned(set.obstacles.size()));
        return false;
    }
    for (const PathObstacleCell& c : set.cells) {
        if (c.count > 0xFF) {
            LogWrite(2, "Path: an obstacle cell lists %u obstacles, more than the path data holds", c.count);
            return false;
        }
    }
    unsigned at = 0;
    MsChunkWriteBegin(MAP_STAGE_BLOAT, TAG_OBSTACLES, 0, &at, out);
    Put16(out, set.columns);
    Put16(out, set.rows);
    Put16(out, uint32_t(set.obstacles.size()));
    for (const PathObstacleCell& c : set.cells) {
        out->Add(uint8_t(c.count));
        Put16(out, c.first ? uint32_t(c.first - set.obstacles.data()) : 0);
    }
    for (const PathObstacle& o : set.obstacles) {
        PutF(out, o.x);
        PutF(out, o.y);
        PutF(out, o.radius);
    }
    MsChunkWriteEnd(MAP_STAGE_BLOAT, at, out);
    return true;
}
