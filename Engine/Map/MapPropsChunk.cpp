// The Props (kind 4) and Sight (kind 17) rows of the chunk table. The props
// bloat imports its fresh output once more with the collision data, for the
// path bloat and the sight build later in the same bloat.
#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapOps.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Map/Props/PrApi.h"
#include "Engine/Map/Sight/StApi.h"
#include "Engine/Map/Sight/StBuild.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

namespace {

HGrTexture NearestCubeMap(const MathVec3& point) {
    HGrTexture texture = MapCubeMapFind(point);
    return texture ? GrTextureClone(texture) : nullptr;
}

MathRect RectAndSources(const MapParams& params) {
    PrTextureSources sources;
    sources.cubeMapFind = NearestCubeMap;
    PrSetTextureSources(sources);
    return MapParamsRect(params);
}

}  // namespace

void MapPropsChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERTMSG(!map->props, "!map->props");
    map->props = PrCreate(RectAndSources(map->params));
}

void MapPropsChunkFree(uint32_t, MapData* map) {
    ASSERTMSG(map->props, "map->props");
    PrDestroy(map->props);
    map->props = nullptr;
}

bool MapPropsChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                       const char16_t deps[], MsProgress*, MapData* map) {
    ASSERTMSG(!map->props, "!map->props");
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    if (!data || !bytes)
        return false;
    map->props = PrDataImport(RectAndSources(map->params), bytes, data, deps, false);
    return map->props != nullptr;
}

bool MapPropsChunkBloat(uint32_t stage, uint32_t, uint32_t bytes, const uint8_t data[], const char16_t deps[],
                        MapBloatState* state, MsProgress* progress, TArray<uint8_t>* out) {
    if (stage != MAP_STAGE_BLOAT)
        return true;
    if (!data || !bytes)
        return false;
    if (progress)
        MsProgressPush(progress, 0.9f);
    const bool bloated = PrDataBloat(bytes, data, deps, progress, out);
    if (progress) {
        MsProgressPop(progress);
        MsProgressPush(progress, 1.0f);
    }
    MapProps* props = bloated ? PrDataImport(MapParamsRect(state->params), out->Count(), out->Ptr(), deps, true) : nullptr;
    if (progress)
        MsProgressPop(progress);
    if (!props)
        return false;
    if (state->props)
        PrDestroy(state->props);
    state->props = props;
    return true;
}

void MapSightChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERTMSG(!map->sight, "!map->sight");
    map->sight = StCreate(MapParamsRect(map->params));
}

void MapSightChunkFree(uint32_t, MapData* map) {
    ASSERTMSG(map->sight, "map->sight");
    StDestroy(map->sight);
    map->sight = nullptr;
}

bool MapSightChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                       const char16_t[], MsProgress*, MapData* map) {
    ASSERTMSG(!map->sight, "!map->sight");
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    map->sight = StImport(MapParamsRect(map->params), data ? bytes : 0, data);
    return map->sight != nullptr;
}

bool MapSightChunkBloat(uint32_t stage, uint32_t, uint32_t bytes, const uint8_t data[], const char16_t[],
                        MapBloatState* state, MsProgress*, TArray<uint8_t>* out) {
    if (stage != MAP_STAGE_BLOAT)
        return true;
    if (!state->props) {
        LogWrite(LOG_ERROR, "Sight: a map without props cannot build its line-of-sight data");
        return false;
    }
    return StBloat(MapParamsRect(state->params), data ? bytes : 0, data, state->props, out);
}
