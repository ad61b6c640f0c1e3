// Grid coordinate queries.
#include "Engine/Map/Terrain/TrnQueryGrid.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include <algorithm>

namespace {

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
            ASSERTMSG(false, "No valid case for switch variable 'element'");
    }
}

void TrnGetVertexRectAll(MathRectI* vertexRect, const TrnTerrain* terrain) {
    *vertexRect = {0, 0, int32_t(terrain->dims[0] + 1), int32_t(terrain->dims[1] + 1)};
}

bool TrnQueryVertexAt(const TrnTerrain* terrain, const MathVec2& point, int32_t vertex[2]) {
    ASSERTMSG(vertex, "coord");
    const float dx = point.x - terrain->mapRect.x0, dy = terrain->mapRect.y1 - point.y;
    const float w = XY_DIST * CHUNK_SIZE * float(terrain->gridDims[0]);
    const float h = XY_DIST * CHUNK_SIZE * float(terrain->gridDims[1]);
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
    ASSERTMSG(MathBitCount(alignment) == 1, "MathBitCount(alignment) == 1");
    const MathRect& map = terrain->mapRect;
    const float hw = (worldRect.x1 - worldRect.x0) * 0.5f, hh = (worldRect.y1 - worldRect.y0) * 0.5f;
    const float cx = XY_DIST * float(MathRoundToInt((worldRect.x0 + hw) / XY_DIST));
    const float cy = XY_DIST * float(MathRoundToInt((worldRect.y0 + hh) / XY_DIST));
    if (size) {
        size[0] = MathRoundToInt((cx + hw) / XY_DIST) - MathRoundToInt((cx - hw) / XY_DIST) + 1;
        size[1] = MathRoundToInt((cy + hh) / XY_DIST) - MathRoundToInt((cy - hh) / XY_DIST) + 1;
    }
    if (origin) {
        origin[0] = MathRoundToInt((cx - map.x0) / XY_DIST);
        origin[1] = MathRoundToInt((map.y1 - cy) / XY_DIST);
    }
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
    if (alignment > 1) {
        const int32_t mask = int32_t(alignment - 1);
        r.x0 &= ~mask;
        r.y0 &= ~mask;
        r.x1 = std::min((r.x1 + mask) & ~mask, int32_t(terrain->dims[0]));
        r.y1 = std::min((r.y1 + mask) & ~mask, int32_t(terrain->dims[1]));
    }
    *vertexRect = r;
    return r.x0 < r.x1 && r.y0 < r.y1;
}
