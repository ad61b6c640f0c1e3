// Locations: the bloat from compact to full records and the loader.
#include "Engine/Map/Locations/LocApi.h"

#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"

#include <cstring>

namespace {

constexpr uint32_t LOC_MAGIC = 0x090923F8;
constexpr uint32_t HEADER_BYTES = 8;
constexpr uint32_t STRIPPED_BYTES = 11;
constexpr uint32_t BLOATED_BYTES = 16;
constexpr float VALUE_SCALE = 0.9999847412109375f;
constexpr float ANGLE_SCALE = 0.02454369328916073f;

float GetF32(const uint8_t* p) {
    const uint32_t bits = ByteGetLe32(p);
    float value;
    memcpy(&value, &bits, 4);
    return value;
}

void PutF32(TArray<uint8_t>* out, float value) {
    uint32_t bits;
    memcpy(&bits, &value, 4);
    const unsigned at = out->Count();
    out->SetCount(at + 4);
    BytePutLe32(out->Ptr() + at, bits);
}

bool HeaderValid(uint32_t bytes, const uint8_t data[]) {
    return data && bytes >= HEADER_BYTES && ByteGetLe32(data) == LOC_MAGIC && ByteGetLe32(data + 4) == 0;
}

}  // namespace

MapLocations* LocCreate() {
    return new MapLocations;
}

bool LocBloat(uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out) {
    if (!HeaderValid(bytes, data))
        return false;
    out->Add(data, HEADER_BYTES);
    const uint8_t* p = data + HEADER_BYTES;
    const uint8_t* end = data + bytes;
    for (;;) {
        unsigned tag = 0;
        if (!MsChunkReadAny(MAP_STAGE_STRIP, &p, end, &tag, nullptr))
            return false;
        if (tag != 0 && tag != 1 && tag != MS_CHUNK_TAG_END)
            return false;
        unsigned sizeOffset = 0;
        MsChunkWriteBegin(MAP_STAGE_BLOAT, tag, 0, &sizeOffset, out);
        if (tag == MS_CHUNK_TAG_END)
            return true;
        if (end - p < 2)
            return false;
        const uint32_t count = ByteGetLe16(p);
        p += 2;
        out->Add(uint8_t(count));
        out->Add(uint8_t(count >> 8));
        if (size_t(end - p) < size_t(count) * STRIPPED_BYTES)
            return false;
        for (uint32_t i = 0; i < count; ++i, p += STRIPPED_BYTES) {
            PutF32(out, GetF32(p));
            PutF32(out, GetF32(p + 4));
            PutF32(out, float(ByteGetLe16(p + 9)) * VALUE_SCALE);
            PutF32(out, float(p[8]) * ANGLE_SCALE);
        }
        MsChunkWriteEnd(MAP_STAGE_BLOAT, sizeOffset, out);
    }
}

MapLocations* LocLoad(uint32_t bytes, const uint8_t data[]) {
    if (!HeaderValid(bytes, data))
        return nullptr;
    MapLocations* locations = LocCreate();
    const uint8_t* p = data + HEADER_BYTES;
    const uint8_t* end = data + bytes;
    for (;;) {
        unsigned tag = 0;
        uint32_t size = 0;
        if (!MsChunkReadAny(MAP_STAGE_BLOAT, &p, end, &tag, &size) || (tag > 1 && tag != MS_CHUNK_TAG_END))
            break;
        if (tag == MS_CHUNK_TAG_END)
            return locations;
        // The records are read within the sub-chunk's own byte count.
        const uint8_t* sectionEnd = p + size;
        if (sectionEnd - p < 2)
            break;
        const uint32_t count = ByteGetLe16(p);
        p += 2;
        if (size_t(sectionEnd - p) < size_t(count) * BLOATED_BYTES)
            break;
        TArray<LocRecord>& list = locations->lists[tag];
        list.Reserve(list.Count() + count);
        for (uint32_t i = 0; i < count; ++i, p += BLOATED_BYTES)
            list.Add({GetF32(p), GetF32(p + 4), GetF32(p + 8), GetF32(p + 12)});
        list.SetCapacityExact(list.Count(), list.Count());
        p = sectionEnd;
    }
    LocFree(locations);
    return nullptr;
}

void LocFree(MapLocations* locations) {
    ASSERT(locations);
    delete locations;
}

void MapLocChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERT(!map->locations);
    map->locations = LocCreate();
}

void MapLocChunkFree(uint32_t, MapData* map) {
    ASSERT(map->locations);
    LocFree(map->locations);
    map->locations = nullptr;
}

bool MapLocChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                     const char16_t[], MsProgress*, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERT(!map->locations);
    map->locations = LocLoad(bytes, data);
    return map->locations != nullptr;
}

bool MapLocChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[], const char16_t[],
                      MapBloatState*, MsProgress*, TArray<uint8_t>* out) {
    if (stage != MAP_STAGE_BLOAT)
        return true;
    ASSERTMSG(mapType != MAP_TYPE_SERVER, "Only servers can bloat server maps");
    return LocBloat(bytes, data, out);
}
