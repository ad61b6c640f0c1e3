// Every chunk kind the map owns, fed any payload: the first byte picks the
// kind, the second the length of a dependency record that follows, the rest
// is the payload. A load must end in an object or a refusal, and a bloat in
// output or a refusal; an object that loads is freed.
#include "MapFuzzSeeds.h"

#include "Engine/Map/Collision/CollApi.h"
#include "Engine/Map/MapData.h"
#include "Engine/Model/MdlTexture.h"

#include "Base/Services/Riff.h"

#include <iterator>

namespace {

constexpr uint32_t kKinds[] = {MAP_CHUNK_HEADER,  MAP_CHUNK_MISSION, MAP_CHUNK_LOCATIONS,
                               MAP_CHUNK_PARAMS,  MAP_CHUNK_COLLISION, MAP_CHUNK_LIGHT,
                               MAP_CHUNK_SOUND,   MAP_CHUNK_CUBEMAP, MAP_CHUNK_VISDATA};

// The map's own chunks of the kit's maps, each as an input.
std::vector<std::vector<uint8_t>> ChunkSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::vector<uint8_t>& stripped : mapfuzz::KitMaps()) {
        HRiff riff = RiffOpen(0, uint32_t(stripped.size()), stripped.data());
        if (!riff)
            continue;
        for (size_t k = 0; k < std::size(kKinds); ++k) {
            uint32_t depsBytes = 0, bytes = 0;
            const uint32_t depsId = MapChunkId(kKinds[k], MAP_CHUNK_TYPE_DEPENDENCIES, MAP_STAGE_STRIP);
            const uint32_t dataId = MapChunkId(kKinds[k], MAP_CHUNK_TYPE_DATA, MAP_STAGE_STRIP);
            const uint8_t* deps = RiffLockChunk(riff, depsId, &depsBytes);
            const uint8_t* data = RiffLockChunk(riff, dataId, &bytes);
            if (data && depsBytes < 256) {
                std::vector<uint8_t> seed = {uint8_t(k), uint8_t(depsBytes)};
                if (deps)
                    seed.insert(seed.end(), deps, deps + depsBytes);
                seed.insert(seed.end(), data, data + bytes);
                seeds.push_back(seed);
            }
            if (deps)
                RiffUnlockChunk(riff, depsId);
            if (data)
                RiffUnlockChunk(riff, dataId);
        }
        RiffClose(riff);
    }
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzWriteSeeds(*argc, *argv, ChunkSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint32_t kind = kKinds[data[0] % std::size(kKinds)];
    const size_t depsBytes = std::min<size_t>(data[1], size - 2);
    const uint8_t* deps = data + 2;
    const uint8_t* payload = deps + depsBytes;
    const uint32_t payloadBytes = uint32_t(size - 2 - depsBytes);

    TArray<char16_t> list;
    if (depsBytes) {
        if (!MapPathRead(uint32_t(depsBytes), deps, &list))
            return 0;
        list.Add(char16_t(0));
    }
    const char16_t* depList = list.Empty() ? nullptr : list.Ptr();
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x2000, path);
    const MapChunkInfo& info = MapChunkGetInfo(kind);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);

    MapData map;
    map.type = MAP_TYPE_CLIENT;
    MapParamsCreate(&map.params, {6144, 6144});
    if (info.load(MAP_STAGE_BLOAT, path, MAP_TYPE_CLIENT, payloadBytes, payloadBytes ? payload : nullptr, depList,
                  &progress, &map) &&
        info.free)
        info.free(MAP_STAGE_BLOAT, &map);
    if (info.bloat && payloadBytes) {
        MapBloatState state;
        TArray<uint8_t> out;
        info.bloat(MAP_STAGE_BLOAT, MAP_TYPE_CLIENT, payloadBytes, payload, depList, &state, &progress, &out);
        if (state.collision)
            CollFree(state.collision);
    }
    ModelSetTexturePref(0);
    return 0;
}
