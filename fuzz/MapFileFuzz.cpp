// Map files are outside data (downloads, and whatever the archive holds):
// whatever the bytes, loading a container and bloating a stripped one then
// loading the result end with a map or a refusal, never a crash. The first
// byte chooses: even, the rest is loaded as a bloated file; odd, it is
// bloated first. Kinds whose modules are not built take their interim
// operations.
#include "MapFuzzSeeds.h"

#include "Base/Rtl/Log.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::vector<uint8_t>& stripped : mapfuzz::KitMaps()) {
        std::vector<uint8_t> bloat = {1};
        bloat.insert(bloat.end(), stripped.begin(), stripped.end());
        seeds.push_back(bloat);
        const std::vector<uint8_t> bloated = mapfuzz::Bloat(stripped);
        std::vector<uint8_t> load = {0};
        load.insert(load.end(), bloated.begin(), bloated.end());
        seeds.push_back(load);
    }
    FuzzWriteSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t choice = data[0];
    ++data;
    --size;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x2000, path);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    if (choice & 1) {
        TArray<uint8_t> bloated;
        if (!MapDataBloat(path, uint32_t(size), data, MAP_TYPE_CLIENT, MAP_STAGE_BLOAT, &progress, &bloated, nullptr,
                          0) ||
            bloated.Empty())
            return 0;
        MsProgressInit(&progress, nullptr, 0);
        if (MapData* map = MapDataLoad(MAP_TYPE_CLIENT, path, bloated.Count(), bloated.Ptr(), &progress))
            MapDataFree(map);
        return 0;
    }
    if (MapData* map = MapDataLoad(MAP_TYPE_CLIENT, path, uint32_t(size), data, &progress))
        MapDataFree(map);
    return 0;
}
