// The Zones payload from bloat to population: any stripped payload is
// bloated and imported over a flat test terrain; then a 3 x 3 window of
// chunks around a chosen place is populated at every level and the eye
// moves along a path the input gives. No assertion, no hang, and the zone
// map's storage stays within its grids.
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnZonePop.h"

#include "Base/Rtl/Assert.h"
#include "fuzz/FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const MathRect kMap = {-6144, -6144, 6144, 6144};

TrnTerrain* Terrain() {
    static TrnTerrain* terrain = TrnCreate(kMap, 0);
    return terrain;
}

}  // namespace

// Found inputs: a map rectangle of 2e16 cells, whose cell numbers once
// overflowed int.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzWriteSeeds(*argc, *argv,
                   {{0x0a, 0x01, 0x30, 0xff, 0x01, 0x00, 0xff, 0x00, 0x20, 0x03, 0x22, 0x59, 0x0a, 0x01, 0xdd,
                     0x03, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03,
                     0x3d, 0x00, 0xdd, 0x03, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e,
                     0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e,
                     0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e,
                     0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e,
                     0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x5e, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x3d,
                     0x00, 0x00, 0x00, 0x25, 0x00, 0x00, 0x00, 0xff, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    // Bytes 0-7: the place and the path; the rest is the payload.
    int8_t path[8];
    memcpy(path, data, 8);
    TArray<uint8_t> bloated;
    if (!ZnBloat(kMap, 0, uint32_t(size - 8), data + 8, &bloated))
        return 0;
    static const char16_t kNames[] = u"tuft\0clover\0birch.mdl\0alder.mdl\0stone.mdl\0";
    IZones* zones = ZnImport(kMap, 0, bloated.Count(), bloated.Ptr(), kNames);
    if (!zones)
        return 0;
    ZnSetTerrain(zones, Terrain());
    ZnChunkProps props;
    for (uint32_t level = 0; level < ZONE_LEVEL_COUNT; ++level)
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                ZnPopulateChunk(zones, level, (path[0] >> level) + dx, (path[1] >> level) + dy, nullptr,
                                &props);
    MathVec3 eye = {0, 0, 0};
    size_t bound = 0;
    for (uint32_t level = 0; level < ZONE_LEVEL_COUNT; ++level) {
        const size_t side = size_t(2 * ZnMapLevelK(level, ZnGetDetail()));
        bound += side * side * (1 + 2 + 3 + 4 + 5);  // every chunk in every run size
    }
    for (int step = 0; step < 6; ++step) {
        eye.x += float(path[2 + step]) * 60;
        eye.y += float(path[7 - step]) * 45;
        ZnUpdateView(zones, eye, {0, 0, 0});
        // Released runs are reused, so the records never pass the grids'
        // capacity.
        ASSERT(ZnMapStoredRecords(zones) <= bound);
    }
    ZnDestroy(zones);
    return 0;
}
