// Map lights: the payload reader and the renderer's lights it makes.
#include "Engine/Map/MapLight.h"

#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"

namespace {

// Decodes the light payload into two parallel arrays, the records and the renderer's handles, and
// ties them to the map. Loading checks the header and the size before it creates anything, then
// asks the renderer for one light per record. The chunk functions hang the result on the map:
// create and load both require map->light to be null, and free closes the lights and clears the
// pointer.
constexpr uint32_t LIGHT_MAGIC = 0x4554494C;
constexpr uint8_t LIGHT_VERSION = 2;
constexpr uint32_t RECORD_BYTES = 24;
constexpr uint32_t LIGHT_TYPE_OMNI = 1;

}  // namespace

MapLights* MapLightCreate() {
    return new MapLights;
}

MapLights* MapLightLoad(uint32_t bytes, const uint8_t data[]) {
    // The length test stands first: 4 magic bytes, 1 version byte and 2 count bytes make the 7
    // that the reads after it rely on.
    if (!data || bytes < 7 || ByteGetLe32(data) != LIGHT_MAGIC || data[4] != LIGHT_VERSION)
        return nullptr;
    const uint32_t count = ByteGetLe16(data + 5);
    // The product is 64-bit and bytes is at least 7, so neither side wraps. Two records need 55
    // bytes in total; bytes after the last record are ignored.
    if (uint64_t(count) * RECORD_BYTES > bytes - 7)
        return nullptr;
    MapLights* lights = MapLightCreate();
    lights->lights.Reserve(count);
    lights->handles.Reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = data + 7 + i * RECORD_BYTES;
        MapLightRecord record;
        // The step through int32_t keeps the sign: 0xFFFFFFFB becomes -5.
        record.x = float(int32_t(ByteGetLe32(p)));
        record.y = float(int32_t(ByteGetLe32(p + 4)));
        record.z = float(int32_t(ByteGetLe32(p + 8)));
        record.nearRange = float(ByteGetLe32(p + 12));
        record.farRange = float(ByteGetLe32(p + 16));
        for (int c = 0; c < 3; ++c)
            record.colour[c] = p[20 + c];
        record.intensity = MapLightIntensity(p[23]);
        lights->lights.Add(record);
        HGrLight light = GrLightCreateGlobal(LIGHT_TYPE_OMNI, record.colour, record.intensity);
        // A null handle is stored too, so that handles[i] stays the light of lights[i];
        // MapLightFree skips nulls.
        lights->handles.Add(light);
        if (!light)
            continue;
        GrLightSetColor(light, record.colour, record.intensity);
        GrLightSetPosition(light, {record.x, record.y, record.z}, false);
        GrLightSetRange(light, record.nearRange, record.farRange);
    }
    return lights;
}

void MapLightFree(MapLights* lights) {
    ASSERT(lights);
    for (HGrLight light : lights->handles)
        if (light)
            GrLightClose(light);
    delete lights;
}

void MapLightChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERT(!map->light);
    map->light = MapLightCreate();
}

void MapLightChunkFree(uint32_t stage, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERT(map->light);
    MapLightFree(map->light);
    map->light = nullptr;
}

bool MapLightChunkLoad(uint32_t, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[], const char16_t[],
                       MsProgress*, MapData* map) {
    ASSERT(!map->light);
    map->light = MapLightLoad(bytes, data);
    return map->light != nullptr;
}
