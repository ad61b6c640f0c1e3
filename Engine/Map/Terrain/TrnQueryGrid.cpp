// Grid coordinate queries.
#include "Engine/Map/Terrain/TrnQueryGrid.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <algorithm>
#include <cmath>

namespace {

// How far outside the grid a point may lie and still round to a border vertex: 48 units for cells
// of 96.
constexpr float HALF_CELL = XY_DIST / 2;

}  // namespace

void TrnGetElementSize(MathVec2* size, uint32_t element) {
    switch (element) {
        case TRN_ELEMENT_CHUNK:
            *size = {CHUNK_WORLD_SIZE, CHUNK_WORLD_SIZE};
            return;
        case TRN_ELEMENT_CELL:
            *size = {XY_DIST, XY_DIST};
            return;
        default:
            // After a failed assertion nothing is written, so size keeps the caller's value.
            ASSERTMSG(false, "No valid case for switch variable 'element'");
    }
}

// dims counts cells, and a row of n cells has n + 1 vertices. A terrain of 64 x 64 gives {0, 0,
// 65, 65}, whose last vertex is 64.
void TrnGetVertexRectAll(MathRectI* vertexRect, const TrnTerrain* terrain) {
    *vertexRect = {0, 0, int32_t(terrain->dims[0] + 1), int32_t(terrain->dims[1] + 1)};
}

bool TrnQueryVertexAt(const TrnTerrain* terrain, const MathVec2& point, int32_t vertex[2]) {
    ASSERTMSG(vertex, "coord");
    const float dx = point.x - terrain->mapRect.x0, dy = terrain->mapRect.y1 - point.y;
    const float w = XY_DIST * CHUNK_SIZE * float(terrain->gridDims[0]);
    const float h = XY_DIST * CHUNK_SIZE * float(terrain->gridDims[1]);
    // The bounds are strict because halves round away from zero: exactly -48 would become vertex
    // -1, and 48 past the end of 64 cells would become 65. The negated form also turns NaN away.
    if (!(dx > -HALF_CELL && dx < w + HALF_CELL && dy > -HALF_CELL && dy < h + HALF_CELL))
        return false;
    vertex[0] = MathRoundToInt(dx / XY_DIST);
    vertex[1] = MathRoundToInt(dy / XY_DIST);
    return true;
}

bool TrnQueryVertexRect(const TrnTerrain* terrain, const MathRect& worldRect, uint32_t alignment,
                        MathRectI* vertexRect, int32_t origin[2], int32_t size[2]) {
    ASSERTMSG(terrain, "terrain");
    ASSERTMSG(vertexRect, "vertexRect");
    ASSERTMSG(worldRect.x1 >= worldRect.x0, "worldRect.x1 >= worldRect.x0");
    ASSERTMSG(worldRect.y1 >= worldRect.y0, "worldRect.y1 >= worldRect.y0");
    // A single set bit makes alignment - 1 a mask of the low bits, which the rounding further down
    // relies on.
    ASSERTMSG(MathBitCount(alignment) == 1, "MathBitCount(alignment) == 1");
    const MathRect& map = terrain->mapRect;
    const float hw = (worldRect.x1 - worldRect.x0) * 0.5f, hh = (worldRect.y1 - worldRect.y0) * 0.5f;
    // The centre snaps to multiples of XY_DIST counted from the world origin. It lands on a vertex
    // only while the map's corners are such multiples too.
    const float cx = XY_DIST * float(MathRoundToInt((worldRect.x0 + hw) / XY_DIST));
    const float cy = XY_DIST * float(MathRoundToInt((worldRect.y0 + hh) / XY_DIST));
    if (size) {
        // Both end vertices count, hence the + 1: a half width of 96 spans one cell to each side
        // and gives 3. Clipping comes later and does not affect it.
        size[0] = MathRoundToInt((cx + hw) / XY_DIST) - MathRoundToInt((cx - hw) / XY_DIST) + 1;
        size[1] = MathRoundToInt((cy + hh) / XY_DIST) - MathRoundToInt((cy - hh) / XY_DIST) + 1;
    }
    if (origin) {
        // The centre is not clipped, so the origin can be negative or beyond the grid.
        origin[0] = MathRoundToInt((cx - map.x0) / XY_DIST);
        origin[1] = MathRoundToInt((map.y1 - cy) / XY_DIST);
    }
    // Clipping first keeps the differences below from going negative, as they are rounded to
    // unsigned.
    const float left = std::max(cx - hw, map.x0), right = std::min(cx + hw, map.x1);
    const float bottom = std::max(cy - hh, map.y0), top = std::min(cy + hh, map.y1);
    // A rectangle wholly off the map has nothing to convert.
    if (!(left <= right && bottom <= top)) {
        *vertexRect = {0, 0, 0, 0};
        return false;
    }
    MathRectI r = {int32_t(MathRoundToUnsigned((left - map.x0) / XY_DIST)),
                   int32_t(MathRoundToUnsigned((map.y1 - top) / XY_DIST)),
                   int32_t(MathRoundToUnsigned((right - map.x0) / XY_DIST)) + 1,
                   int32_t(MathRoundToUnsigned((map.y1 - bottom) / XY_DIST)) + 1};
    // The low corner rounds down and the high one up. With alignment 4 on 64 cells, x from 62 to
    // 65 becomes 60 to 68, which is then limited to 64.
    if (alignment > 1) {
        const int32_t mask = int32_t(alignment - 1);
        r.x0 &= ~mask;
        r.y0 &= ~mask;
        r.x1 = std::min((r.x1 + mask) & ~mask, int32_t(terrain->dims[0]));
        r.y1 = std::min((r.y1 + mask) & ~mask, int32_t(terrain->dims[1]));
    }
    *vertexRect = r;
    // Limiting to dims can empty an aligned rectangle: one holding just vertex 64 of 64 cells
    // becomes 64 to 64. It is still written out, but the result is false.
    return r.x0 < r.x1 && r.y0 < r.y1;
}

HGrTexture TrnGetChunkLightMap(const TrnTerrain* terrain, const uint32_t sample[2], uint32_t* level) {
    ASSERTMSG(terrain, "terrainPtr");
    ASSERTMSG(terrain->type == TERRAIN_TYPE_CLIENT, "terrainPtr->type == TERRAIN_TYPE_CLIENT");
    ASSERTMSG(sample[0] < terrain->dims[0] && sample[1] < terrain->dims[1],
              "coord.x < terrainPtr->dims.x && coord.y < terrainPtr->dims.y");
    *level = 0;
    // Integer division finds the chunk: with 32 samples a side, sample (40, 3) lies in chunk (1,
    // 0). The level is already 0 here, so the early return leaves it defined.
    const TrnChunk* chunk = TrnChunkGet(&terrain->chunkMgr, {sample[0] / CHUNK_SIZE, sample[1] / CHUNK_SIZE});
    if (!chunk)
        return nullptr;
    *level = uint32_t(std::max(chunk->textureLevelCurrent, 0));
    // The chunk keeps its own handle and the caller gets a duplicate, which it must close.
    HandleRec* map = chunk->handles[CHUNK_TEXTURE];
    return map ? HandleFromRec<HGrTexture>(HandleDuplicate(map)) : nullptr;
}

bool TrnQueryPointDark(const TrnTerrain* terrain, const MathVec2& point) {
    const MathRect& map = terrain->mapRect;
    // The far edges are excluded, and the negated test also rejects NaN before the casts to
    // unsigned.
    if (!(point.x >= map.x0 && point.x < map.x1 && point.y >= map.y0 && point.y < map.y1))
        return false;
    constexpr float kInvChunk = 1.0f / CHUNK_WORLD_SIZE;
    const float u = (point.x - map.x0) * kInvChunk, v = (map.y1 - point.y) * kInvChunk;
    const float cu = std::floor(u), cv = std::floor(v);
    const uint32_t cx = uint32_t(cu), cy = uint32_t(cv);
    // Rounding at the map's far edges may land on the next chunk.
    if (cx >= uint32_t(terrain->gridDims[0]) || cy >= uint32_t(terrain->gridDims[1]))
        return false;
    const uint32_t sample[2] = {cx * CHUNK_SIZE, cy * CHUNK_SIZE};
    uint32_t level = 0;
    // The light map is a duplicate handle, so it has to be closed on the way out.
    HGrTexture lightMap = TrnGetChunkLightMap(terrain, sample, &level);
    if (!lightMap)
        return false;
    const float uv[2] = {u - cu, v - cv};
    // Finer textures are read from a smaller mip to keep the same 64 texels: level 1 has 128 a
    // side and uses mip 1, level 0 uses mip 2, and level 2 or more uses mip 0.
    const uint32_t alpha = GrTextureSampleAlpha(lightMap, uv, level <= 1 ? 2 - level : 0);
    GrTextureClose(lightMap);
    return alpha == 255;
}
