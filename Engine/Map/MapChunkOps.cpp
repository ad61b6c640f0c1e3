// The chunk operations of the header, the parameters and the mission data,
// and the interim operations of kinds whose modules have not taken their
// rows yet.
#include "Engine/Map/MapChunkOps.h"

#include "Engine/Map/MapData.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"

namespace {

// The name the bloat reads the parameters into its state with: any constant
// does, so long as every build uses the same.
constexpr char16_t BLOAT_PARAMS_NAME[] = u"mpbl";

}  // namespace

bool MapHeaderLoad(uint32_t, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[], const char16_t[],
                   MsProgress*, MapData*) {
    if (!data || bytes < 8 || ByteGetLe32(data) != MAP_HEADER_MAGIC)
        return false;
    const uint32_t version = ByteGetLe32(data + 4);
    if (version != MAP_HEADER_VERSION) {
        LogWrite(LOG_ERROR, "Map incorrect header version (found %u, expected %u)", version, MAP_HEADER_VERSION);
        return false;
    }
    return true;
}

void MapParamsChunkCreate(MapDims dims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    MapParamsCreate(&map->params, dims);
}

bool MapParamsChunkLoad(uint32_t, const char16_t fileName[], uint32_t, uint32_t bytes, const uint8_t data[],
                        const char16_t[], MsProgress*, MapData* map) {
    return data && MapParamsLoad(&map->params, fileName, bytes, data);
}

bool MapParamsChunkBloat(uint32_t stage, uint32_t, uint32_t bytes, const uint8_t data[], const char16_t[],
                         MapBloatState* state, MsProgress*, TArray<uint8_t>* out) {
    if (stage != MAP_STAGE_BLOAT)
        return true;
    out->Add(data, bytes);
    return MapParamsLoad(&state->params, BLOAT_PARAMS_NAME, bytes, data);
}

void MapMissionChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    MapMissionCreate(&map->mission);
}

bool MapMissionChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                         const char16_t[], MsProgress*, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    return data && MapMissionLoad(&map->mission, bytes, data);
}

void MapChunkInterimCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData*) {}

void MapChunkInterimFree(uint32_t, MapData*) {}

bool MapChunkInterimLoad(uint32_t, const char16_t[], uint32_t, uint32_t, const uint8_t[], const char16_t[],
                         MsProgress*, MapData*) {
    return true;
}

bool MapChunkInterimBloat(uint32_t, uint32_t, uint32_t, const uint8_t[], const char16_t[], MapBloatState*,
                          MsProgress*, TArray<uint8_t>*) {
    return true;
}
