// Map-level entry points of the modules (see MapOps.h).
#include "Engine/Map/MapOps.h"

#include "Engine/Map/CubeMap/CubeMapApi.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnPrefs.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cstring>

namespace {

// Offers map-level operations that mostly act on the current map: cube map lookup, terrain
// borders, and path debugging through a replaceable table of hooks. The largest part shows the
// pathing map on the terrain. There the tile map comes from a hook, MapPathTextureDims picks a
// power-of-two size within the device's limits, MapPathTextureResample turns tiles into texels,
// and the finished texture goes to the terrain. The hooks and the border flag are globals, so they
// are not tied to one map.
MapPathHooks g_pathHooks = {};
bool g_bordersShown = false;

MapData* Current() {
    MapData* map = MapGetCurrent();
    ASSERT(map);
    return map;
}

// Rounds up by doubling from 1, so 0 and 1 give 1 and 300 gives 512. The caller limits v to
// 0x8000, which keeps the shift far from overflow.
uint32_t NextPow2(uint32_t v) {
    uint32_t p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// The 8.8 fixed-point weights of the (at most two) source cells that
// destination cell i of n covers when s source cells span the same length.
struct AxisSpan {
    uint32_t first;
    uint32_t w0, w1;  // weights of cells first and first + 1; they add to 256
};

// Works in 1/256 of a source cell and needs s <= n, so that a destination cell is no wider than a
// source cell and touches two at most. For i = 1, s = 3, n = 4 it spans 192 to 384; the boundary
// at 256 gives w0 = 64 * 256 / 192 = 85 and w1 = 171.
AxisSpan Span(uint32_t i, uint32_t s, uint32_t n) {
    const uint64_t start = uint64_t(i) * s * 256 / n;
    const uint64_t end = uint64_t(i + 1) * s * 256 / n;
    AxisSpan span;
    span.first = uint32_t(start >> 8);
    const uint64_t boundary = (uint64_t(span.first) + 1) << 8;
    if (end <= boundary) {
        span.w0 = 256;
    } else {
        span.w0 = uint32_t((boundary - start) * 256 / (end - start));
    }
    // Taking the remainder keeps the sum at 256 although w0 was rounded down.
    span.w1 = 256 - span.w0;
    return span;
}

}  // namespace

HGrTexture MapCubeMapFind(MathVec3 point) {
    MapData* map = Current();
    return map->cubeMap ? CubeMapFind(map->cubeMap, point) : nullptr;
}

HGrTexture MapCubeMapGetFirst(uint32_t which) {
    // Unlike MapCubeMapFind, this accepts that there is no current map and returns null.
    const MapData* map = MapGetCurrent();
    return map && map->cubeMap ? CubeMapGetFirst(map->cubeMap, which) : nullptr;
}

float MapGetWaterHeight() {
    // Called for its assertion that a map exists; the height does not depend on the map.
    Current();
    return 0.0f;
}

void MapOccluderDebug() {
    LogWrite(LOG_DEBUG, "Occlusion plane rendering is only enabled for Dev. build versions.");
}

void MapTerrainToggleBorders() {
    MapData* map = Current();
    g_bordersShown = !g_bordersShown;
    if (map->terrain)
        TrnToggleChunkBorders(map->terrain);
}

bool MapTerrainBordersShown() {
    return g_bordersShown;
}

void MapPathToggleDebug() {
    MapData* map = Current();
    if (map->path && g_pathHooks.toggleDebug)
        g_pathHooks.toggleDebug(map->path);
}

bool MapPathCheck() {
    const MapData* map = Current();
    // Without a path object or an isIdle hook there is nothing to wait for, and the answer is
    // true.
    return !map->path || !g_pathHooks.isIdle || g_pathHooks.isIdle(map->path);
}

const MapPathHooks& MapGetPathHooks() {
    return g_pathHooks;
}

void MapSetPathHooks(const MapPathHooks* hooks) {
    // The table is copied, so the caller's struct need not stay alive; null clears the hooks.
    g_pathHooks = hooks ? *hooks : MapPathHooks{};
}

bool MapPathTextureDims(uint32_t w, uint32_t h, uint32_t maxW, uint32_t maxH, uint32_t* dstW, uint32_t* dstH) {
    if (!w || !h || w > 0x8000 || h > 0x8000) {
        LogWrite(LOG_ERROR, "Map: pathing map of %u x %u tiles cannot be shown", w, h);
        return false;
    }
    // The width is never less than the height: 100 x 300 tiles give 512 x 512, while 300 x 100
    // give 512 x 128.
    const uint32_t width = std::max(NextPow2(w), NextPow2(h));
    const uint32_t height = NextPow2(h);
    if (width > maxW || height > maxH) {
        LogWrite(LOG_ERROR, "Map: pathing map of %u x %u texels exceeds the device's %u x %u", width, height, maxW,
                 maxH);
        return false;
    }
    *dstW = width;
    *dstH = height;
    return true;
}

void MapPathTextureResample(uint32_t w, uint32_t h, const uint8_t src[], uint32_t dstW, uint32_t dstH,
                            uint16_t dst[]) {
    ASSERT(dstW >= w && dstH >= h);
    ASSERT(MathIsPow2(dstW) && MathIsPow2(dstH));
    if (w == dstW && h == dstH) {
        for (uint32_t i = 0; i < w * h; ++i)
            dst[i] = src[i] ? MAP_PATH_TEXEL_BLOCKED : 0;
        return;
    }
    for (uint32_t y = 0; y < dstH; ++y) {
        const AxisSpan sy = Span(y, h, dstH);
        for (uint32_t x = 0; x < dstW; ++x) {
            const AxisSpan sx = Span(x, w, dstW);
            uint32_t covered = 0;  // 8.8 fixed point of the blocked share
            for (uint32_t j = 0; j < 2; ++j) {
                // A second weight of 0 means that the span ends inside its first cell. At the last
                // row, first + 1 would lie outside src, so the weight is tested before the read;
                // the same holds for columns below.
                const uint32_t wy = j ? sy.w1 : sy.w0;
                if (!wy)
                    continue;
                for (uint32_t i = 0; i < 2; ++i) {
                    const uint32_t wx = i ? sx.w1 : sx.w0;
                    if (wx && src[(sy.first + j) * w + sx.first + i])
                        covered += wx * wy >> 8;
                }
            }
            // The blocked share, 0 to 256, is rounded to 0 to 15 and placed in the top five bits,
            // red in R5G6B5. Full cover gives 15, half cover (128 * 15 + 128) >> 8 = 8.
            dst[y * dstW + x] = uint16_t(((covered * 15 + 128) >> 8) << 11);
        }
    }
}

void MapTogglePathingTexture() {
    MapData* map = Current();
    if (map->pathingShown) {
        map->pathingShown = 0;
        TrnSetPathingTexture(map->terrain, nullptr);
    } else {
        uint32_t w = 0, h = 0, dstW = 0, dstH = 0;
        const uint8_t* tiles = nullptr;
        // Without a device there is nothing to make the texture on.
        const bool device = GrDevGetDefaultId() != DDI_INVALID_ID;
        // Limits of 0 make MapPathTextureDims refuse whatever size it is given, so no texture is
        // attempted without a device.
        const uint32_t maxW = device ? GrDevGetMetric(nullptr, GR_METRIC_TEXTURE_MAX_CX) : 0;
        const uint32_t maxH = device ? GrDevGetMetric(nullptr, GR_METRIC_TEXTURE_MAX_CY) : 0;
        // The order matters: the hook fills w, h and tiles before the size check uses them.
        if (map->path && g_pathHooks.getTileMap && g_pathHooks.getTileMap(map->path, &w, &h, &tiles) && tiles &&
            MapPathTextureDims(w, h, maxW, maxH, &dstW, &dstH)) {
            ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_R5G6B5, {dstW, dstH}, 1, nullptr);
            ASSERT(bits);
            MapPathTextureResample(w, h, tiles, dstW, dstH, reinterpret_cast<uint16_t*>(bits[0]));
            // With the ownership flag the texture takes over bits, which is why they are not freed
            // here after success.
            if (HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_R5G6B5, {dstW, dstH}, 1,
                                                     GR_TEXTURE_NO_MIP_LEVELS | GR_TEXTURE_TRANSFER_OWNERSHIP)) {
                TrnSetPathingTexture(map->terrain, texture);
                GrTextureClose(texture);
                // Set after the texture has been handed over, so a failure on the way leaves the
                // overlay marked as hidden.
                map->pathingShown = 1;
            }
        }
    }
    // Runs on both paths, so the terrain's display follows the flag even when no texture could be
    // made.
    TrnShowPathing(map->terrain, map->pathingShown != 0);
}
