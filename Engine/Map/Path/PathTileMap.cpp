// The ground map rasterised into 96-unit tiles, 0 where a trapezoid of the
// ground map covers the tile and 1 elsewhere, for the game view's
// walkability texture.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"

#include "Base/Rtl/Log.h"

#include <cmath>

namespace {

constexpr float TILE = 96.0f;
constexpr double MAX_TILES = double(1u << 26);

}  // namespace

bool PathGetTileMap(const PathState* path, const MathRect& mapRect, std::vector<uint8_t>* tiles, uint32_t* width,
                    uint32_t* height) {
    const double w = std::round(double(mapRect.x1 - mapRect.x0) / TILE);
    const double h = std::round(double(mapRect.y1 - mapRect.y0) / TILE);
    if (!path || path->staticData->map.empty() || !(w >= 1 && h >= 1 && w * h <= MAX_TILES)) {
        LogWrite(2, "Path: no tile map for this map");
        return false;
    }
    *width = uint32_t(w);
    *height = uint32_t(h);
    tiles->assign(size_t(*width) * *height, 1);
    const PathMap& ground = path->staticData->map[0];
    for (uint32_t i = 0; i < ground.trapezoidCount; ++i) {
        const PathTrapezoid& t = ground.trapezoids[i];
        if (!(t.yLow < t.yHigh))
            continue;
        const float dl = TILE * (t.xLowLeft - t.xHighLeft) / (t.yHigh - t.yLow);
        const float dr = TILE * (t.xLowRight - t.xHighRight) / (t.yHigh - t.yLow);
        float left = t.xHighLeft, right = t.xHighRight;
        for (float c = mapRect.y1 - t.yHigh; c < mapRect.y1 - t.yLow; c += TILE, left += dl, right += dr) {
            const float row = std::floor(c / TILE);
            if (row < 0 || row >= float(*height))
                continue;
            uint8_t* line = tiles->data() + size_t(row) * *width;
            // The run ends at the trapezoid's right edge: a tile that would
            // start at or past it is not covered.
            float column = std::floor((left - mapRect.x0) / TILE);
            for (float run = right - left; run >= 0; run -= TILE, column += 1) {
                if (column >= float(*width) || mapRect.x0 + TILE * column >= right)
                    break;
                if (column >= 0)
                    line[size_t(column)] = 0;
            }
        }
    }
    return true;
}
